// The single-instance test.
#include "platform/sdl/instance_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace qd {

namespace {

constexpr const char* kAppFolder = "quillamar-dervosk";

std::string EnvDir(const char* name) {
  const char* value = std::getenv(name);
  // Relative values are invalid for the XDG folders and are ignored.
  if (!value || value[0] != '/') return "";
  return value;
}

// Makes dir with mode 0700 when it is missing; a failure shows in the caller's check of what
// stands there after.
void MakeFolder(const std::string& dir) {
  mkdir(dir.c_str(), 0700);
}

}  // namespace

bool PrivateFolder(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

bool InstanceLock::TryAcquire(const std::string& path) {
  if (fd_ >= 0) return true;
  if (path.empty()) return true;
  // Never through a link, and only a plain file of this player's: another user cannot
  // redirect the lock or hold it for them.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    return true;
  }
  // A record lock belongs to this process alone: a child made by fork (the warning box of
  // the window system is shown from one) does not inherit it, so an orphaned box left by a
  // killed game never blocks later starts, as a lock shared with the child would.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_SETLK, &lock) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

// The request is the lock file growing: it is empty while nobody asks. Only the player's own
// plain file is written, as in TryAcquire.
void InstanceLock::AskHolderToFront(const std::string& path, const std::string&) {
  if (path.empty()) return;
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
    const char request = '\n';
    if (write(fd, &request, 1) != 1) {
      // Nothing more to do: the running copy just stays where it is.
    }
  }
  close(fd);
}

bool InstanceLock::TakeFrontRequest() {
  if (fd_ < 0) return false;
  struct stat st;
  if (fstat(static_cast<int>(fd_), &st) != 0 || st.st_size == 0) return false;
  return ftruncate(static_cast<int>(fd_), 0) == 0;
}

std::string InstanceLock::DefaultPath() {
  const std::string runtime = EnvDir("XDG_RUNTIME_DIR");
  if (!runtime.empty() && PrivateFolder(runtime)) {
    return runtime + "/" + kAppFolder + ".lock";
  }
  // No private runtime folder: one of the player's own in the cache, never a fixed name in a
  // shared folder such as /tmp that another user could make first.
  std::string cache = EnvDir("XDG_CACHE_HOME");
  if (cache.empty()) {
    const std::string home = EnvDir("HOME");
    if (home.empty()) return "";
    cache = home + "/.cache";
  }
  MakeFolder(cache);
  const std::string dir = cache + "/" + kAppFolder;
  MakeFolder(dir);
  if (!PrivateFolder(dir)) return "";
  return dir + "/instance.lock";
}

}  // namespace qd
