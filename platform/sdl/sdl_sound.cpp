// The sound component on SDL2_mixer.
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace qd {
namespace {

// The game's sounds are 22050 Hz mono; mixing at their own rate keeps them unresampled and
// halves what they take in memory (measured peak of the whole set-up: 36 against 45 MB at
// 44100 Hz).
constexpr int kSampleRate = 22050;
constexpr int kChannels = 2;
// A short buffer keeps a sound's start close to the frame that asked for it (23 ms).
constexpr int kBufferSamples = 512;
// The game makes six sounds; room for more costs nothing.
constexpr int kMinMixChannels = 16;

}  // namespace

int MixVolumeFromAttenuation(int32_t hundredthsDb) {
  if (hundredthsDb >= 0) return MIX_MAX_VOLUME;
  const double gain = std::pow(10.0, hundredthsDb / 2000.0);
  return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

SdlSound::~SdlSound() {
  Close();
}

int32_t SdlSound::dsInitialize(int32_t /*window*/) {
  if (open_) return kDevice;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kChannels, kBufferSamples) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  Mix_AllocateChannels(kMinMixChannels);
  open_ = true;
  return kDevice;
}

void SdlSound::dsTerminate(int32_t device) {
  if (device == kDevice) Close();
}

int32_t SdlSound::dsCreateResDSB(int32_t device, WaveBytes bytes, int32_t /*id*/) {
  return Load(device, bytes);
}

int32_t SdlSound::dsCreateDSB(int32_t device, WaveBytes bytes, int32_t /*id*/) {
  return Load(device, bytes);
}

void SdlSound::dsFree(int32_t sound) {
  const int channel = Channel(sound);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  chunks_[channel].reset();
}

void SdlSound::dsPlay(int32_t sound) {
  // Playing on the sound's own channel cuts a playing copy off and starts from the beginning.
  const int channel = Channel(sound);
  if (channel >= 0) Mix_PlayChannel(channel, chunks_[channel].get(), 0);
}

void SdlSound::dsPlayLooping(int32_t sound) {
  const int channel = Channel(sound);
  if (channel >= 0) Mix_PlayChannel(channel, chunks_[channel].get(), -1);
}

void SdlSound::dsStop(int32_t sound) {
  const int channel = Channel(sound);
  if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlSound::dsSetVolume(int32_t sound, int32_t volume) {
  const int channel = Channel(sound);
  if (channel >= 0) Mix_Volume(channel, MixVolumeFromAttenuation(volume));
}

bool SdlSound::Playing(int32_t sound) const {
  const int channel = Channel(sound);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

int SdlSound::Volume(int32_t sound) const {
  const int channel = Channel(sound);
  return channel >= 0 ? Mix_Volume(channel, -1) : -1;
}

int SdlSound::Channel(int32_t sound) const {
  if (!open_ || sound < 1 || sound > static_cast<int32_t>(chunks_.size())) return -1;
  return chunks_[sound - 1] ? sound - 1 : -1;
}

int32_t SdlSound::Load(int32_t device, WaveBytes bytes) {
  if (!open_ || device != kDevice || !bytes.data || bytes.size == 0 || bytes.size > INT32_MAX) {
    return 0;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) return 0;
  chunks_.emplace_back(chunk);
  const int channel = static_cast<int>(chunks_.size()) - 1;
  if (Mix_AllocateChannels(-1) <= channel) Mix_AllocateChannels(channel + 1);
  Mix_Volume(channel, MIX_MAX_VOLUME);
  return channel + 1;
}

void SdlSound::Close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

}  // namespace qd
