// The single-instance test.
#include "platform/sdl/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace qd {

// Keeps an exclusive flock through an open descriptor, which TryAcquire stores in fd_ only once
// the lock is taken and the destructor closes.
InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

bool InstanceLock::TryAcquire(const std::string& path) {
  if (fd_ >= 0) return true;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  // LOCK_NB makes a lock held elsewhere fail at once instead of stalling the start.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

std::string InstanceLock::DefaultPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/quillamar-dervosk.lock";
  return "/tmp/quillamar-dervosk-" + std::to_string(getuid()) + ".lock";
}

}  // namespace qd
