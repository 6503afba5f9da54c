// Files and local time on POSIX systems (Linux, and the browser's POSIX layer).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system.h"

namespace qd {

// Follows links, so a link whose target is gone counts as absent, while a folder counts as
// present.
bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// Sizes bytes from fstat, then reads until it is full; anything appended after that is not read. A
// failure in the read loop leaves bytes resized and perhaps partly filled.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool ok = fstat(fd, &info) == 0;
  if (!ok) {
    error = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = std::strerror(EISDIR);
    ok = false;
  } else if (info.st_size <= 0) {
    error = "Input past end of file";
    ok = false;
  }
  if (ok) {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
      if (got > 0) {
        done += static_cast<size_t>(got);
      } else if (got == 0) {
        // The file became shorter after fstat; without this exit the loop would never end.
        error = "Input past end of file";
        // An interrupted read (EINTR) changes neither ok nor done, so the same stretch is asked
        // for again.
        ok = false;
      } else if (errno != EINTR) {
        error = std::strerror(errno);
        ok = false;
      }
    }
  }
  close(fd);
  return ok;
}

bool CreateNewFile(const std::string& path, bool& exists, std::string& error) {
  // O_EXCL makes the test and the creation one step: a file already there is never opened or
  // truncated.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  exists = fd < 0 && errno == EEXIST;
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  close(fd);
  return true;
}

// localtime_r fills this call's own struct, not the static one localtime shares.
std::tm LocalTime(std::time_t seconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace qd
