// A browser page has no clock of its thread's processor time: performance.now() stands in,
// and the figures it gives include whatever else the machine ran meanwhile.
#include <emscripten.h>

#include "platform/thread_cpu.h"

namespace qd {

int64_t ThreadCpuNs() {
  return static_cast<int64_t>(emscripten_get_now() * 1e6);
}

bool ThreadCpuIsOwn() {
  return false;
}

}  // namespace qd
