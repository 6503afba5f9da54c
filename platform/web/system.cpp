// Small services of the system in a browser page (the files are the POSIX ones, posix/files.cpp).
#include <cstdlib>

#include "platform/system.h"

namespace qd {

void LowerThreadPriority() {
  // A page runs the game on the browser's one thread; there is no other thread to yield to.
}

void SetEnvironmentDefault(const char* name, const char* value) {
  setenv(name, value, 0);
}

bool HasGraphicsDevice() {
  // The page presents through the canvas' own pixels; WebGL is not asked for.
  return false;
}

const char* UserFolderName() {
  return "quillamar-dervosk";
}

}  // namespace qd
