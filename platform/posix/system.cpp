// Small services of the operating system on Linux and other POSIX systems.
#include "platform/system.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qd {

namespace {
constexpr int kLowPriorityNice = 10;
}  // namespace

void LowerThreadPriority() {
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kLowPriorityNice);
}

void SetEnvironmentDefault(const char* name, const char* value) {
  setenv(name, value, 0);
}

bool HasGraphicsDevice() {
  struct stat info {};
  for (const char* node : {"/dev/dri", "/dev/nvidia0"}) {
    if (stat(node, &info) == 0) return true;
  }
  return false;
}

const char* UserFolderName() {
  return "quillamar-dervosk";
}

}  // namespace qd
