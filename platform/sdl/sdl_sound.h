// The sound component on SDL2_mixer: one channel per sound, so every sound mixes with the rest.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound.h"

namespace qd {

// The mixer volume (0..128) for an attenuation in hundredths of a decibel (0 = full,
// negative = quieter): a linear gain of 10^(attenuation / 2000).
int MixVolumeFromAttenuation(int32_t hundredthsDb);

struct MixChunkDeleter {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

// With no device (handle 0) and for sound handle 0 every call does nothing.
class SdlSound : public SoundComponent {
 public:
  ~SdlSound() override;

  int32_t dsInitialize(int32_t window) override;
  void dsTerminate(int32_t device) override;
  int32_t dsCreateResDSB(int32_t device, WaveBytes bytes, int32_t id) override;
  int32_t dsCreateDSB(int32_t device, WaveBytes bytes, int32_t id) override;
  void dsFree(int32_t sound) override;
  void dsPlay(int32_t sound) override;
  void dsPlayLooping(int32_t sound) override;
  void dsStop(int32_t sound) override;
  void dsSetVolume(int32_t sound, int32_t volume) override;

  bool DeviceOpen() const { return open_; }
  // Whether the sound's channel is playing (for tests).
  bool Playing(int32_t sound) const;
  // The mixer volume of the sound's channel, -1 for an unknown sound (for tests).
  int Volume(int32_t sound) const;

 private:
  // The channel of a live sound, -1 otherwise.
  int Channel(int32_t sound) const;
  int32_t Load(int32_t device, WaveBytes bytes);
  void Close();

  static constexpr int32_t kDevice = 1;
  bool open_ = false;
  // Sound handle n plays on channel n - 1; a freed sound leaves an empty slot.
  std::vector<std::unique_ptr<Mix_Chunk, MixChunkDeleter>> chunks_;
};

}  // namespace qd
