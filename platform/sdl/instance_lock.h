// The single-instance test: an exclusive lock on a file, held for the life of the process.
#pragma once

#include <cstdint>
#include <string>

namespace qd {

// The lock goes with the process: a copy that crashed never blocks the next start, and a
// child process (the window system's warning box runs in one) never holds it.
class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // Takes the lock on the file at path (made when missing); false when another process holds
  // it. A file that cannot be used (missing folder, a link, someone else's file) counts as no
  // other copy: nobody can keep the player from playing by planting one.
  bool TryAcquire(const std::string& path);
  bool Held() const { return fd_ >= 0; }

  // Asks the copy that holds the lock at path to bring its window, named caption, to the
  // front: the copy refused at the start says so before it ends. On Windows it puts that
  // window in front itself; elsewhere it leaves a request in the lock file.
  static void AskHolderToFront(const std::string& path, const std::string& caption);
  // For the holder: whether a copy refused since the last call asked for the front (once per
  // request). Costs one look at the open lock file.
  bool TakeFrontRequest();

  // $XDG_RUNTIME_DIR/quillamar-dervosk.lock when that folder is the player's own and private;
  // else instance.lock in a private folder of the player's cache ($XDG_CACHE_HOME or
  // ~/.cache, then quillamar-dervosk/), made with mode 0700 when missing. "" when there is no
  // such place.
  static std::string DefaultPath();

 private:
  // The lock file's descriptor; on Windows the handle of the named mutex.
  intptr_t fd_ = -1;
};

// Whether path is a folder (not a link) owned by the effective user that nobody else may
// enter or change.
bool PrivateFolder(const std::string& path);

}  // namespace qd
