// The SDL sound component: the volume rule, sounds from WAVE bytes on their own channels, and
// the null object without a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/sdl/sdl_sound.h"
#include "scoped_env.h"

namespace qd {
namespace {

// Checks the sound component from its volume formula up to the samples it hands to the audio
// device. The tests build their own tones as WAVE bytes in memory, so they need no sound files.
// Control follows one order: dsInitialize gives a device number, a create call turns bytes into a
// sound number, play, stop and volume calls take that number, and dsTerminate ends it all; 0
// stands for failure at both creating steps. The last test records the mix to a file and measures
// length, pitch and peak against the tone that went in.
TEST(MixVolumeFromAttenuation, HundredthsOfADecibelToMixerVolume) {
  // The factor is 10^(attenuation / 2000), rounded to the nearest step: 12.8 must become 13, which
  // plain truncation would miss. Values above 0 are held at 128.
  const struct {
    const char* name;
    int32_t attenuation;
    int volume;
  } cases[] = {
      {"Full", 0, 128},
      {"SixDecibels", -600, 64},         // 128 * 0.501 = 64.2
      {"TwelveDecibels", -1200, 32},     // 128 * 0.251 = 32.1
      {"TwentyDecibels", -2000, 13},     // 128 * 0.1 = 12.8
      {"OneDecibel", -100, 114},         // 128 * 0.891 = 114.0
      {"HundredthOfADecibel", -1, 128},  // 127.85
      {"FortyDecibels", -4000, 1},       // 1.28
      {"Silent", -10000, 0},
      {"FarBelowSilent", -100000, 0},
      {"PositiveIsFull", 500, 128},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MixVolumeFromAttenuation(c.attenuation), c.volume) << c.name;
}

// Used both to make the tone and to check the recording, so the two cannot drift apart.
constexpr double kToneHz = 440;
constexpr double kPi = 3.14159265358979;

// A RIFF/WAVE image of a 440 Hz tone, mono PCM at 22050 Hz: 16-bit signed of the given
// amplitude, or 8-bit unsigned (the game's own sounds) of amplitude / 256.
std::vector<uint8_t> ToneWave(double seconds, int bits = 16, int amplitude = 8000) {
  const uint32_t rate = 22050;
  const uint32_t bytesPerSample = bits / 8;
  const auto samples = static_cast<uint32_t>(rate * seconds);
  std::vector<uint8_t> w;
  // Copies exactly four characters without the terminator, which is why "fmt " needs its trailing
  // space.
  auto text = [&](const char* s) { w.insert(w.end(), s, s + 4); };
  // WAVE numbers are little-endian, so the low byte goes first whatever the host's byte order.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    w.push_back(static_cast<uint8_t>(v));
    w.push_back(static_cast<uint8_t>(v >> 8));
  };
  text("RIFF");
  // Counts the bytes after this field: 4 for "WAVE", 8 + 16 for the format chunk and 8 for the
  // data header make 36, then the samples. A 0.4 s tone has 8820 samples, so 36 + 17640 = 17676 at
  // 16 bits.
  u32(36 + samples * bytesPerSample);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * bytesPerSample);
  u16(static_cast<uint16_t>(bytesPerSample));
  u16(static_cast<uint16_t>(bits));
  text("data");
  u32(samples * bytesPerSample);
  for (uint32_t i = 0; i < samples; ++i) {
    const double v = amplitude * std::sin(i * 2 * kPi * kToneHz / rate);
    if (bits == 8) {
      // 8-bit samples are unsigned with silence at 128, so amplitude / 256 must stay at 127 or
      // less or the byte wraps. An amplitude of 25600 swings between 28 and 228.
      w.push_back(static_cast<uint8_t>(128 + std::lround(v / 256)));
    } else {
      u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
    }
  }
  return w;
}

// The result points into v, so the vector must outlive it and not be resized meanwhile.
WaveBytes Bytes(const std::vector<uint8_t>& v) {
  return WaveBytes{v.data(), v.size()};
}

class SdlSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = sound.dsInitialize(0);
    // A fatal failure here skips the test body, so these tests need an audio device that opens.
    ASSERT_NE(device, 0) << SDL_GetError();
  }
  SdlSound sound;
  int32_t device = 0;
  // Three seconds is long enough for a sound started with dsPlay to be still going when Playing is
  // asked.
  const std::vector<uint8_t> tone = ToneWave(3.0);
};

TEST_F(SdlSoundTest, EachSoundPlaysOnItsOwnChannelMixedWithTheOthers) {
  const int32_t a = sound.dsCreateResDSB(device, Bytes(tone), 1);
  const int32_t b = sound.dsCreateResDSB(device, Bytes(tone), 2);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(a, b);
  sound.dsPlay(a);
  sound.dsPlayLooping(b);
  EXPECT_TRUE(sound.Playing(a));
  EXPECT_TRUE(sound.Playing(b));
  sound.dsPlay(a);  // a restart, not a second copy that stops the other sound
  EXPECT_TRUE(sound.Playing(a));
  EXPECT_TRUE(sound.Playing(b));
  sound.dsStop(a);
  EXPECT_FALSE(sound.Playing(a));
  EXPECT_TRUE(sound.Playing(b));
  sound.dsStop(a);  // stopping a silent sound does nothing
  EXPECT_FALSE(sound.Playing(a));
}

TEST_F(SdlSoundTest, VolumeAppliesAtOnceAndStaysForTheNextPlay) {
  const int32_t s = sound.dsCreateDSB(device, Bytes(tone), 3);
  ASSERT_NE(s, 0);
  EXPECT_EQ(sound.Volume(s), 128);
  sound.dsPlayLooping(s);
  // Set while the sound loops, then read again after a stop and a new play: the volume belongs to
  // the sound, not to one playing of it.
  sound.dsSetVolume(s, -1200);
  EXPECT_EQ(sound.Volume(s), 32);
  sound.dsStop(s);
  sound.dsPlay(s);
  EXPECT_EQ(sound.Volume(s), 32);
  sound.dsSetVolume(s, 0);
  EXPECT_EQ(sound.Volume(s), 128);
}

TEST_F(SdlSoundTest, FreedSoundsAndBadBytesAreNoSounds) {
  const int32_t s = sound.dsCreateResDSB(device, Bytes(tone), 1);
  sound.dsPlayLooping(s);
  sound.dsFree(s);
  EXPECT_FALSE(sound.Playing(s));
  sound.dsPlay(s);
  EXPECT_FALSE(sound.Playing(s));
  // -1 tells a missing sound from a silent one, whose volume is 0.
  EXPECT_EQ(sound.Volume(s), -1);

  // Seven bytes end inside the 12-byte RIFF header, before any format or samples.
  const std::vector<uint8_t> garbage = {'R', 'I', 'F', 'F', 1, 2, 3};
  EXPECT_EQ(sound.dsCreateResDSB(device, Bytes(garbage), 2), 0);
  EXPECT_EQ(sound.dsCreateResDSB(device, WaveBytes{}, 2), 0);
  EXPECT_EQ(sound.dsCreateResDSB(device + 1, Bytes(tone), 2), 0) << "unknown device";
}

TEST_F(SdlSoundTest, TerminateEndsEverySound) {
  const int32_t s = sound.dsCreateResDSB(device, Bytes(tone), 1);
  sound.dsPlayLooping(s);
  sound.dsTerminate(device);
  EXPECT_FALSE(sound.DeviceOpen());
  EXPECT_FALSE(sound.Playing(s));
  // The old sound number is used on purpose: calls on it after dsTerminate must return without
  // harm.
  sound.dsPlay(s);
  sound.dsSetVolume(s, -100);
  sound.dsFree(s);
  EXPECT_EQ(sound.dsCreateResDSB(device, Bytes(tone), 1), 0);
}

TEST(SdlSoundWithoutDevice, EveryCallDoesNothing) {
  SdlSound sound;
  int32_t device = 0;
  {
    // SDL picks its driver when audio is opened, so the name has to be set before dsInitialize; an
    // unknown one makes the opening fail.
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    device = sound.dsInitialize(0);
  }
  ASSERT_EQ(device, 0);
  const std::vector<uint8_t> tone = ToneWave(0.1);
  const int32_t s = sound.dsCreateResDSB(device, Bytes(tone), 1);
  EXPECT_EQ(s, 0);
  sound.dsPlay(s);
  sound.dsPlayLooping(s);
  sound.dsSetVolume(s, -500);
  sound.dsStop(s);
  sound.dsFree(s);
  sound.dsTerminate(device);
  EXPECT_FALSE(sound.Playing(s));
  EXPECT_FALSE(sound.DeviceOpen());
}

// One channel of a recording: where the sound is, how loud and at what pitch.
struct Heard {
  double seconds = 0;  // from the first to the last sample above the noise
  double hertz = 0;    // rising zero crossings per second in that span
  int peak = 0;
};

// Samples are interleaved: frame i of a channel sits at i * channels + channel. The channel must
// be below channels, and an incomplete last frame is dropped by the division.
Heard Listen(const std::vector<int16_t>& mix, int channels, int channel, int rate) {
  Heard h;
  long first = -1, last = -1, rising = 0;
  const long frames = static_cast<long>(mix.size()) / channels;
  for (long i = 0; i < frames; ++i) {
    const int v = mix[i * channels + channel];
    // 1000 lies well below the test peaks of 8000 and 25600, so the trimmed edges of the tone are
    // a tiny part of one cycle.
    if (std::abs(v) > 1000) {
      if (first < 0) first = i;
      last = i;
    }
    h.peak = std::max(h.peak, std::abs(v));
  }
  // With nothing above the noise, length and pitch stay 0 and the division below is avoided; the
  // peak is still reported.
  if (first < 0) return h;
  for (long i = first + 1; i <= last; ++i) {
    // One rising crossing per cycle. Losing one at an edge of a 0.4 s tone shifts the result by 1
    // / 0.4 = 2.5 Hz, inside the 5 Hz allowed.
    if (mix[(i - 1) * channels + channel] < 0 && mix[i * channels + channel] >= 0) ++rising;
  }
  h.seconds = double(last - first + 1) / rate;
  h.hertz = rising / h.seconds;
  return h;
}

// What the device is given: SDL's disk driver records the mix as it leaves the mixer, so a
// sound played at the wrong speed, pitch or loudness, or on one channel only, shows there.
TEST(SdlSoundRecorded, EachSoundIsHeardWholeAtItsPitchOnEveryChannel) {
  const struct {
    const char* name;
    int bits;
    int amplitude;
  } cases[] = {
      {"EightBitLikeTheGamesSounds", 8, 100 * 256},
      {"SixteenBit", 16, 8000},
  };
  constexpr double kSeconds = 0.4;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = ::testing::TempDir() + "qd_sound_" + c.name + ".raw";
    // A recording left from an earlier run must not be taken for this one.
    std::remove(file.c_str());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    {
      const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
      const ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
      SdlSound sound;
      const int32_t device = sound.dsInitialize(0);
      ASSERT_NE(device, 0) << SDL_GetError();
      // Asked while the device is open, since the mixer reports nothing after closing; the rate
      // and channel count are needed later to read the raw file, which has no header.
      ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
      const std::vector<uint8_t> tone = ToneWave(kSeconds, c.bits, c.amplitude);
      const int32_t s = sound.dsCreateResDSB(device, Bytes(tone), 1);
      ASSERT_NE(s, 0);
      sound.dsPlay(s);
      // The 3000 ms limit keeps a sound that never ends from hanging the test.
      for (int waited = 0; sound.Playing(s) && waited < 3000; waited += 10) SDL_Delay(10);
      SDL_Delay(100);  // the last buffers reach the file
      sound.dsTerminate(device);
    }
    ASSERT_EQ(format, AUDIO_S16SYS) << "the recording is read as 16-bit samples";
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> mix;
    int16_t v = 0;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) mix.push_back(v);
    // The file also holds silence around the tone, so it must be longer than the tone alone.
    ASSERT_GT(mix.size(), size_t(kSeconds * rate * channels));
    for (int ch = 0; ch < channels; ++ch) {
      const Heard h = Listen(mix, channels, ch, rate);
      EXPECT_NEAR(h.seconds, kSeconds, 0.01) << "channel " << ch;
      EXPECT_NEAR(h.hertz, kToneHz, 5) << "channel " << ch;
      // Integer division gives 5 percent: 1280 for the 8-bit case, 400 for the 16-bit one.
      EXPECT_NEAR(h.peak, c.amplitude, c.amplitude / 20) << "channel " << ch;
    }
    std::remove(file.c_str());
  }
}

}  // namespace
}  // namespace qd
