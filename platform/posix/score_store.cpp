// Reading and atomically replacing a whole text file with POSIX calls.
#include "besttimes/score_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "platform/saved_folder.h"

namespace qd {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows before ELOOP
constexpr int kTempAttempts = 100;
constexpr size_t kTempSuffixLength = 6;

SaveCalls saveCalls{nullptr, nullptr, nullptr};

int OpenFile(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

bool WriteAll(int fd, const std::string& text) {
  const auto write = saveCalls.write ? saveCalls.write : ::write;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The directory part of path with its trailing slash, "./" when there is none.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The prefix of the safe save's temporary files for a target: ".SCORE.txt." and six letters.
std::string TempPrefix(const std::string& target) {
  return "." + NameOf(target) + ".";
}

// Six letters or digits, different on every call.
std::string TempSuffix() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[kTempSuffixLength];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // No entropy yet: the time and the process id still differ between attempts.
    static unsigned counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) ^
                             (static_cast<unsigned long long>(::getpid()) << 20) ^ ++counter;
    for (unsigned char& b : bytes) {
      mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
      b = static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += kChars[b % (sizeof kChars - 1)];
  return suffix;
}

// Creates a new temporary file next to target, exclusively: never an existing file, never
// through a link planted at its name. Returns the descriptor (or -1) and the name.
int CreateTemp(const std::string& target, std::string& tempPath) {
  const std::string base = DirectoryOf(target) + TempPrefix(target);
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    tempPath = base + (saveCalls.tempName ? saveCalls.tempName() : TempSuffix());
    const auto open = saveCalls.open ? saveCalls.open : OpenFile;
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0666);  // the umask applies, as for any new file
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

SaveCalls& SaveCallsInUse() {
  return saveCalls;
}

bool WritePermitted(const std::string& path, unsigned mode) {
  if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool FolderTakesSaves(const std::string& dir) {
  struct stat st;
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && WritePermitted(dir, st.st_mode);
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  // Without blocking: a FIFO would hold the start for ever, waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  // Only a small regular file: a device such as /dev/zero or a huge file would be read until
  // memory runs out.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_size <= static_cast<off_t>(kMaxTextFileBytes);
  std::string text;
  char buffer[4096];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > kMaxTextFileBytes) ok = false;  // it grew while being read
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) return std::nullopt;
  return text;
}

std::optional<std::string> ResolveLinks(const std::string& path) {
  std::string target = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), buffer, sizeof buffer);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return std::nullopt;
    const std::string link(buffer, static_cast<size_t>(n));
    target = link[0] == '/' ? link : DirectoryOf(target) + link;
  }
  return std::nullopt;  // a loop of links
}

void RemoveLeftoverTemps(const std::string& path) {
  const std::optional<std::string> target = ResolveLinks(path);
  if (!target) return;
  const std::string dir = DirectoryOf(*target);
  const std::string prefix = TempPrefix(*target);
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return;
  const int dirFd = ::dirfd(listing);
  const uid_t me = ::geteuid();
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + kTempSuffixLength || name.compare(0, prefix.size(), prefix))
      continue;
    if (!std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; }))
      continue;
    struct stat st;
    // Only this player's own plain files: never a link, never someone else's file.
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != me) continue;
    ::unlinkat(dirFd, name.c_str(), 0);
  }
  ::closedir(listing);
}

// Writing SCORE.txt in place could leave it empty or cut short after a failed save, and the
// next start would refuse it; the new text replaces the old file only once it is whole on
// disk.
bool MakeFoldersFor(const std::string& path) {
  const size_t last = path.rfind('/');
  if (last == std::string::npos || last == 0) return true;  // the current folder or the root
  struct stat st;
  int madeError = 0;  // why a folder could not be made: a read-only parent, a full disk
  for (size_t slash = path.find('/', 1); slash <= last; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::stat(part.c_str(), &st) != 0 && ::mkdir(part.c_str(), 0700) != 0) madeError = errno;
  }
  if (::stat(path.substr(0, last).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  if (madeError != 0) errno = madeError;
  return false;
}

bool ReplaceTextFile(const std::string& path, const std::string& text, FileFault* fault) {
  // Every failure says what it met, at the file or at its folder, and leaves errno as it was.
  const auto fail = [fault](FileFault met) {
    if (fault) *fault = met;
    return false;
  };
  const auto failWithErrno = [&fail](bool atFolder) {
    const int error = errno;
    fail(FileFaultFromErrno(error, atFolder));
    errno = error;
    return false;
  };
  // A link is written through: its target is replaced and the link stays as the player made it.
  const std::optional<std::string> target = ResolveLinks(path);
  if (!target) {
    errno = ELOOP;
    return fail(FileFault::kUnknown);
  }
  // The player's data folder is made by the first save into it, not by every start.
  if (!MakeFoldersFor(*target)) return failWithErrno(true);
  struct stat old;
  const bool exists = ::stat(target->c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    return fail(FileFault::kUnknown);
  }
  if (exists && !WritePermitted(*target, old.st_mode)) {
    // The write bits turned off, or a file system mounted read-only (EROFS).
    const bool bitsOff = (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (bitsOff || errno != EROFS) errno = EACCES;
    return failWithErrno(false);
  }

  std::string temp;
  const int fd = CreateTemp(*target, temp);
  if (fd < 0) return failWithErrno(true);
  bool ok = true;
  bool atFolder = false;
  if (exists) {
    // The new file keeps the old one's permissions and, when the superuser saves a player's
    // file, its owner (a file that only root could then replace would be a surprise).
    if (::geteuid() == 0 && (old.st_uid != 0 || old.st_gid != 0)) {
      if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not fatal: the times are saved, only the owner differs.
      }
    }
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  }
  ok = ok && WriteAll(fd, text) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) {
    ok = std::rename(temp.c_str(), target->c_str()) == 0;
    atFolder = !ok;  // replacing the name is the folder's business
  }
  if (!ok) {
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return failWithErrno(atFolder);
  }
  FolderSaved(DirectoryOf(*target));
  return true;
}

}  // namespace qd
