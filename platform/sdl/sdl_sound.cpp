// The sound component on SDL2_mixer.
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace qd {
namespace {

// The game's sounds are 22050 Hz mono and nothing pans them: mixing at their own rate and in
// one channel keeps them unresampled and stores each sample in two bytes instead of four (at
// 44100 Hz stereo they took eight). SDL spreads the mono mix over the device's channels, so
// every speaker plays it.
constexpr int kSampleRate = 22050;
constexpr int kChannels = 1;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
// A short buffer keeps a sound's start close to the frame that asked for it (23 ms).
constexpr int kBufferSamples = 512;
// The game makes six sounds; room for more costs nothing.
constexpr int kMinMixChannels = 16;

// The WAVE bytes as a chunk of exactly its samples in the mix format. (The mixer's own loader
// keeps its conversion buffer, which for 8-bit sounds is twice the samples it holds.)
Mix_Chunk* LoadInMixFormat(WaveBytes bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size));
  if (!rw) return nullptr;
  SDL_AudioSpec spec{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &samples, &length)) return nullptr;
  SDL_AudioCVT cvt{};
  const int needed = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, kFormat,
                                       kChannels, kSampleRate);
  if (needed < 0) {
    SDL_FreeWAV(samples);
    return nullptr;
  }
  // Whole sample frames only: a torn last frame would be read as noise.
  const Uint32 frame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  length -= frame ? length % frame : length;
  if (needed > 0) {
    cvt.len = static_cast<int>(length);
    // The conversion works in place in a buffer len_mult times the input.
    auto* work = static_cast<Uint8*>(SDL_realloc(samples, size_t(cvt.len) * cvt.len_mult));
    if (!work) {
      SDL_FreeWAV(samples);
      return nullptr;
    }
    samples = work;
    cvt.buf = samples;
    if (SDL_ConvertAudio(&cvt) != 0) {
      SDL_free(samples);
      return nullptr;
    }
    length = static_cast<Uint32>(cvt.len_cvt);
    if (auto* exact = static_cast<Uint8*>(SDL_realloc(samples, length ? length : 1))) {
      samples = exact;
    }
  }
  Mix_Chunk* chunk = length ? Mix_QuickLoad_RAW(samples, length) : nullptr;
  if (!chunk) {
    SDL_free(samples);
    return nullptr;
  }
  chunk->allocated = 1;  // Mix_FreeChunk frees the samples with the chunk
  return chunk;
}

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
  // No changes allowed: the mix keeps this format whatever the device takes, and SDL converts
  // the mix, not every sound, for the device.
  if (Mix_OpenAudioDevice(kSampleRate, kFormat, kChannels, kBufferSamples, nullptr, 0) != 0) {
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
  Mix_Chunk* chunk = LoadInMixFormat(bytes);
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
