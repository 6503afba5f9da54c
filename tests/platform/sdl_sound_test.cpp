// The SDL sound component: the volume rule, sounds from WAVE bytes on their own channels, and
// the null object without a device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_sound.h"

namespace qd {
namespace {

TEST(MixVolumeFromAttenuation, HundredthsOfADecibelToMixerVolume) {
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

// A RIFF/WAVE image of a 440 Hz tone: 16-bit mono PCM at 22050 Hz.
std::vector<uint8_t> ToneWave(double seconds) {
  const uint32_t rate = 22050;
  const auto samples = static_cast<uint32_t>(rate * seconds);
  std::vector<uint8_t> w;
  auto text = [&](const char* s) { w.insert(w.end(), s, s + 4); };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    w.push_back(static_cast<uint8_t>(v));
    w.push_back(static_cast<uint8_t>(v >> 8));
  };
  text("RIFF");
  u32(36 + samples * 2);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  text("data");
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) {
    u16(static_cast<uint16_t>(
        static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265358979 * 440 / rate))));
  }
  return w;
}

WaveBytes Bytes(const std::vector<uint8_t>& v) {
  return WaveBytes{v.data(), v.size()};
}

class SdlSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = sound.dsInitialize(0);
    ASSERT_NE(device, 0) << SDL_GetError();
  }
  SdlSound sound;
  int32_t device = 0;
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
  EXPECT_EQ(sound.Volume(s), -1);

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
  sound.dsPlay(s);
  sound.dsSetVolume(s, -100);
  sound.dsFree(s);
  EXPECT_EQ(sound.dsCreateResDSB(device, Bytes(tone), 1), 0);
}

TEST(SdlSoundWithoutDevice, EveryCallDoesNothing) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlSound sound;
  const int32_t device = sound.dsInitialize(0);
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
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

}  // namespace
}  // namespace qd
