// The six sounds: RIFF/WAVE format, length, loudness, a seamless ride loop, and mixes of them
// that the game makes without clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "assets/assets.h"

namespace qd {
namespace {

struct Wave {
  uint16_t format = 0, channels = 0, align = 0, bits = 0;
  uint32_t rate = 0, byteRate = 0;
  const uint8_t* samples = nullptr;
  size_t count = 0;
  std::string error;
};

uint32_t Le(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// Walks the chunks of a RIFF/WAVE image; error says what is wrong.
Wave ParseWave(WaveBytes bytes) {
  Wave w;
  const uint8_t* p = bytes.data;
  if (p == nullptr || bytes.size < 12 || std::memcmp(p, "RIFF", 4) != 0 ||
      std::memcmp(p + 8, "WAVE", 4) != 0) {
    w.error = "not RIFF/WAVE";
    return w;
  }
  if (Le(p + 4, 4) + 8 != bytes.size) w.error = "RIFF size does not match";
  for (size_t at = 12; at + 8 <= bytes.size;) {
    const std::string_view id(reinterpret_cast<const char*>(p + at), 4);
    const uint32_t size = Le(p + at + 4, 4);
    if (at + 8 + size > bytes.size) {
      w.error = "chunk runs past the end";
      break;
    }
    const uint8_t* c = p + at + 8;
    if (id == "fmt " && size >= 16) {
      w.format = uint16_t(Le(c, 2));
      w.channels = uint16_t(Le(c + 2, 2));
      w.rate = Le(c + 4, 4);
      w.byteRate = Le(c + 8, 4);
      w.align = uint16_t(Le(c + 12, 2));
      w.bits = uint16_t(Le(c + 14, 2));
    } else if (id == "data") {
      w.samples = c;
      w.count = size;
    }
    at += 8 + size + (size & 1);
  }
  return w;
}

struct SoundCase {
  int id;
  double seconds;
  bool loops;
};

// Test output names a case by its wave number.
void PrintTo(const SoundCase& c, std::ostream* os) {
  *os << "wave" << c.id;
}

const SoundCase kSounds[] = {{101, 2.50, true},  {102, 4.01, false}, {103, 4.50, false},
                             {104, 4.02, false}, {105, 1.25, false}, {106, 7.51, false}};

class EachSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(EachSound, IsEightBitMonoPcmOfItsLength) {
  const SoundCase& c = GetParam();
  const Wave w = ParseWave(WaveResource(c.id));
  ASSERT_EQ(w.error, "");
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.rate, 22050u);
  EXPECT_EQ(w.byteRate, 22050u);
  EXPECT_EQ(w.align, 1);
  EXPECT_EQ(w.bits, 8);
  ASSERT_NE(w.samples, nullptr);
  EXPECT_NEAR(double(w.count) / 22050.0, c.seconds, 0.005);
}

// The mixer runs in signed 16 bits: SDL converts an 8-bit sample b to (b - 128) / 128 of full
// scale when the sound is loaded. This is that value or a little more (never less) in size,
// so a mix that stays under full scale here stays under it in the mixer.
int Mixed16(uint8_t b) {
  return (int(b) - 128) * 256;
}

double PeakDbfs(const Wave& w) {
  int peak = 0;
  for (size_t i = 0; i < w.count; ++i) peak = std::max(peak, std::abs(Mixed16(w.samples[i])));
  return 20 * std::log10(std::max(peak, 1) / 32768.0);
}

TEST_P(EachSound, IsLoudAndEndsWithoutAClick) {
  const SoundCase& c = GetParam();
  const Wave w = ParseWave(WaveResource(c.id));
  ASSERT_GT(w.count, 1000u);
  // Headroom for the mixes below, and no more: each sound alone peaks close to -6 dBFS.
  EXPECT_GE(PeakDbfs(w), -6.5) << "too quiet";
  const int first = w.samples[0], last = w.samples[w.count - 1];
  if (c.loops) {
    // Played round, the end joins the start like any two neighbours inside the loop: the step
    // and the bend across the seam stay within what 99 % of the loop's own samples show.
    auto at = [&](long i) { return int(w.samples[size_t((i + long(w.count)) % long(w.count))]); };
    std::vector<int> steps, bends;
    for (long i = 1; i + 1 < long(w.count); ++i) {
      steps.push_back(std::abs(at(i) - at(i - 1)));
      bends.push_back(std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
    }
    std::sort(steps.begin(), steps.end());
    std::sort(bends.begin(), bends.end());
    const int stepLimit = steps[steps.size() * 99 / 100],
              bendLimit = bends[bends.size() * 99 / 100];
    EXPECT_LE(std::abs(last - first), stepLimit) << "the loop clicks at its seam";
    for (long i : {-1L, 0L}) {
      EXPECT_LE(std::abs(at(i + 1) - 2 * at(i) + at(i - 1)), bendLimit) << "kink at the seam";
    }
  } else {
    EXPECT_NEAR(first, 128, 3) << "starts with a click";
    EXPECT_NEAR(last, 128, 3) << "stops with a click";
  }
}

INSTANTIATE_TEST_SUITE_P(Carried, EachSound, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return "wave" + std::to_string(info.param.id); });

// A sound in a mix: the part of it that can be playing when the others are (from `from`
// seconds to its end), at full volume.
struct Part {
  int id;
  double from = 0;
};

struct Overlap {
  const char* what;
  std::vector<Part> parts;
};

// A sound starts at the next mixer buffer after the game asks for it (512 samples at 22050 per
// second), so one may start up to that much before the time the game plays it at.
constexpr double kBuffer = 512.0 / 22050.0;
// The approach takes 20 steps of 160 ms before a ride can start; the title cue plays once the
// opening has run 6.9 s.
constexpr double kRideAfterApproach = 20 * 0.160 - kBuffer;
constexpr double kCueAfterOpening = 6.9 - kBuffer;

// Every time the game plays two or three sounds at once. The cue falls anywhere in the others:
// an overheat anywhere on the ride, a failure up to 1.25 s after an overheat, and the title
// screen's cue when the player switches the control mode during the approach, the failure or
// on the goal screen.
const Overlap kOverlaps[] = {
    {"cue over the ride loop (ride start, overheat)", {{105}, {101}}},
    {"ride start as the approach ends", {{102, kRideAfterApproach}, {105}, {101}}},
    {"a stop at once as the approach ends", {{102, kRideAfterApproach}, {105}, {103}}},
    {"cue during the approach", {{102}, {105}}},
    {"failure after an overheat cue", {{103}, {105}}},
    {"cue over the goal fanfare", {{104}, {105}}},
    {"title cue over the end of the opening", {{106, kCueAfterOpening}, {105}}},
    {"goal fanfare", {{104}}},
};

// Mixes the parts sample by sample as the mixer adds its channels, each part placed so that its
// largest sample (smallest when `low`) falls at the same instant: the worst of all the ways the
// sounds can meet. Returns the largest (smallest) mixed value.
int WorstMix(const Overlap& o, bool low) {
  struct Placed {
    const uint8_t* samples;
    long first, end, peakAt;
  };
  std::vector<Placed> placed;
  long before = 0, after = 0;  // the mix's extent around the common peak
  for (const Part& p : o.parts) {
    const Wave w = ParseWave(WaveResource(p.id));
    Placed q{w.samples, std::lround(p.from * 22050), long(w.count), 0};
    q.peakAt = q.first;
    for (long i = q.first; i < q.end; ++i) {
      const int s = Mixed16(w.samples[i]), best = Mixed16(w.samples[q.peakAt]);
      if (low ? s < best : s > best) q.peakAt = i;
    }
    before = std::max(before, q.peakAt - q.first);
    after = std::max(after, q.end - q.peakAt);
    placed.push_back(q);
  }
  int extreme = 0;
  for (long t = -before; t < after; ++t) {
    int mix = 0;
    for (const Placed& q : placed) {
      const long i = q.peakAt + t;
      if (i >= q.first && i < q.end) mix = std::clamp(mix + Mixed16(q.samples[i]), -32768, 32767);
    }
    extreme = low ? std::min(extreme, mix) : std::max(extreme, mix);
  }
  return extreme;
}

TEST(SoundMix, NoOverlapTheGameMakesReachesFullScale) {
  for (const Overlap& o : kOverlaps) {
    EXPECT_LT(WorstMix(o, false), 32767) << o.what;
    EXPECT_GT(WorstMix(o, true), -32768) << o.what;
  }
}

TEST(WaveParser, RejectsWhatIsNotAWave) {
  const uint8_t notRiff[] = "RIFX\x04\0\0\0WAVE";
  const uint8_t shortSize[] = "RIFF\x40\0\0\0WAVEdata\x10\0\0\0";
  EXPECT_NE(ParseWave(WaveBytes{notRiff, sizeof notRiff - 1}).error, "");
  EXPECT_NE(ParseWave(WaveBytes{shortSize, sizeof shortSize - 1}).error, "");
  EXPECT_NE(ParseWave(WaveBytes{}).error, "");
}

}  // namespace
}  // namespace qd
