// The single-instance test: an exclusive lock on a file, held for the life of the process.
#pragma once

#include <string>

namespace qd {

// The lock goes with the process: a copy that crashed never blocks the next start.
class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // Takes the lock on the file at path (made when missing); false when another process holds
  // it. A file that cannot be opened counts as no other copy.
  bool TryAcquire(const std::string& path);
  bool Held() const { return fd_ >= 0; }

  // $XDG_RUNTIME_DIR/quillamar-dervosk.lock, else one in /tmp named with the user's id.
  static std::string DefaultPath();

 private:
  int fd_ = -1;
};

}  // namespace qd
