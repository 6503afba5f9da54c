// The sound helper module.
#include "platform/vb_dsound.h"

#include <vector>

#include "platform/system.h"
#include "shell/warnings.h"

namespace qd {

// Keeps one device handle in c.s.SoundDevice, set here before sounds are made on it and read by
// the rest; 0 means no device.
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
  // A failed read in CreateFileSound also passes kUnknown; its reason travels in the text alone.
  c.host.WarningBox(text, kSoundCaption, FileFault::kUnknown);
}

int32_t CreateFileSound(Context& c, const std::string& path, int16_t id) {
  // Comes before any file access, so a silent game reads nothing and warns no further.
  if (c.s.SoundDevice == 0) return 0;
  if (!FileExists(path)) return 0;
  std::vector<uint8_t> buffer;
  std::string error;
  if (!ReadWholeFile(path, buffer, error)) {
    SoundMessage(c, error);
    return 0;
  }
  // buffer is freed on return, so the sound must not keep pointers into it.
  return c.ds.dsCreateDSB(c.s.SoundDevice, WaveBytes{buffer.data(), buffer.size()}, id);
}

}  // namespace qd
