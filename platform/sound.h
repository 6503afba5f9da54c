// The sound component: one device, sounds made from RIFF/WAVE images, play, loop, stop, volume.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qd {

// The complete bytes of one RIFF/WAVE file image.
struct WaveBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// A device or sound handle of 0 makes every call do nothing, safely.
class SoundComponent {
 public:
  virtual ~SoundComponent() = default;

  // A device handle, 0 when no audio device can be opened.
  virtual int32_t dsInitialize(int32_t window) = 0;
  // Releases the device.
  virtual void dsTerminate(int32_t device) = 0;
  // A sound from the bytes of a "WAVE" resource; id is 1..6.
  virtual int32_t dsCreateResDSB(int32_t device, WaveBytes bytes, int32_t id) = 0;
  // A sound from the bytes of a WAV file.
  virtual int32_t dsCreateDSB(int32_t device, WaveBytes bytes, int32_t id) = 0;
  // Releases a sound.
  virtual void dsFree(int32_t sound) = 0;
  // Plays once from the beginning (restarting it if it plays), mixed with the others.
  virtual void dsPlay(int32_t sound) = 0;
  // Plays from the beginning and repeats until stopped.
  virtual void dsPlayLooping(int32_t sound) = 0;
  // Silences the sound; stopping a silent sound does nothing.
  virtual void dsStop(int32_t sound) = 0;
  // Attenuation in hundredths of a decibel (0 full, negative quieter), at once.
  virtual void dsSetVolume(int32_t sound, int32_t volume) = 0;
};

}  // namespace qd
