// The sound helper module.
#include "platform/vb_dsound.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "shell/warnings.h"

namespace qd {
namespace {

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// The whole file into bytes; false with the reason when it cannot be read or is empty.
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
        error = "Input past end of file";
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

}  // namespace

void InitSound(Context& c, int32_t window) {
  c.s.SoundDevice = c.ds.dsInitialize(window);
  if (c.s.SoundDevice == 0) SoundMessage(c, kWarnNoSoundDevice);
}

int32_t CreateResSound(Context& c, WaveBytes data, int16_t id) {
  return c.ds.dsCreateResDSB(c.s.SoundDevice, data, id);
}

void TermSound(Context& c) {
  if (c.s.SoundDevice != 0) c.ds.dsTerminate(c.s.SoundDevice);
}

void SoundMessage(Context& c, const std::string& text) {
  c.host.WarningBox(text, kSoundCaption);
}

int32_t CreateFileSound(Context& c, const std::string& path, int16_t id) {
  if (c.s.SoundDevice == 0) return 0;
  if (!FileExists(path)) return 0;
  std::vector<uint8_t> buffer;
  std::string error;
  if (!ReadWholeFile(path, buffer, error)) {
    SoundMessage(c, error);
    return 0;
  }
  return c.ds.dsCreateDSB(c.s.SoundDevice, WaveBytes{buffer.data(), buffer.size()}, id);
}

}  // namespace qd
