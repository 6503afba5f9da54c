// The compact link form of a ghost: a full ride in under 2 KB and back exactly, both versions,
// and every kind of broken, altered or oversized link refused with its reason.
#include <gtest/gtest.h>

#include <string>

#include "besttimes/ghost_file.h"
#include "besttimes/ghost_link.h"

namespace qd {
namespace {

// A ride as a player's best looks: 274 steps out and 276 back, one position a step, each step
// 60..110 ms, the gauge moving and two overheats on the way out.
GhostRide FullRide() {
  GhostRide ride;
  ride.replayable = true;
  int32_t ms = 0;
  int8_t overheats = 0;
  for (int16_t pos = 2; pos <= 275; ++pos) {
    if (pos == 40 || pos == 90) ++overheats;
    ride.steps.push_back({ms, kGhostOut, pos, static_cast<int8_t>(1 + pos % 7), overheats});
    ms += 60 + pos % 51;
  }
  ride.outward = ms / 10;
  for (int16_t pos = 275; pos >= 0; --pos) {
    ride.steps.push_back({ms, kGhostBack, pos, static_cast<int8_t>(pos % 8), overheats});
    ms += 60 + pos % 47;
  }
  ride.total = ms / 10;
  return ride;
}

TEST(GhostLink, AFullRideGoesIntoUnder2KBAndComesBackExactly) {
  const GhostRide ride = FullRide();
  ASSERT_EQ(ride.steps.size(), 550u);
  std::string error;
  ASSERT_TRUE(ParseGhostText(FormatGhostText(ride), error)) << error;  // a ride the file takes
  const std::string link = EncodeGhostLink(ride);
  EXPECT_LT(link.size(), 2048u);
  EXPECT_EQ(
      link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
      std::string::npos);
  const std::optional<GhostRide> back = DecodeGhostLink(link, error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(*back == ride);
}

TEST(GhostLink, AFirstVersionRideStaysOneAndJumpsInPositionSurvive) {
  GhostRide ride{4523,
                 2100,
                 {{0, kGhostOut, 2},
                  {120, kGhostOut, 3},
                  {2100, kGhostBack, 273},
                  {2220, kGhostBack, 272},
                  {2300, kGhostBack, 272},
                  {2400, kGhostBack, 0}},
                 false};
  std::string error;
  const std::optional<GhostRide> back = DecodeGhostLink(EncodeGhostLink(ride), error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(*back == ride);
  EXPECT_FALSE(back->replayable);
}

struct BadLink {
  const char* name;
  std::string text;
  const char* reason;  // part of the error it gives
};

std::ostream& operator<<(std::ostream& out, const BadLink& b) {
  return out << b.name;
}

// A link whose one step has been changed by change(step), made by the encoder itself.
std::string LinkWith(void (*change)(GhostRide&)) {
  GhostRide ride = FullRide();
  change(ride);
  return EncodeGhostLink(ride);
}

const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
const std::string kGood = EncodeGhostLink(FullRide());

// The link with its version byte made 3: the byte's low two bits are the top of the second
// character.
std::string VersionThree() {
  std::string link = kGood;
  link[1] = kAlphabet[kAlphabet.find(link[1]) | 0x30];
  return link;
}

const BadLink kBadLinks[] = {
    {"Empty", "", "empty"},
    {"Huge", std::string(9000, 'A'), "longer than 8 KiB"},
    {"NotBase64", kGood.substr(0, 40) + "+/" + kGood.substr(42), "not base64url"},
    {"Padding", kGood + "=", "not base64url"},
    {"ImpossibleLength", kGood.substr(0, kGood.size() / 4 * 4) + "A", "not base64url"},
    {"LeftoverBits", kGood.substr(0, kGood.size() - 1) + "_", "not base64url"},
    {"CutInTheHeader", kGood.substr(0, 3), "cut short"},
    {"CutInTheSteps", kGood.substr(0, kGood.size() / 8 * 4), "cut short"},
    {"FutureVersion", VersionThree(), "version 3"},
    {"TimeGoesBack", LinkWith([](GhostRide& r) { r.steps[5].ms = r.steps[4].ms - 1; }),
     "out of range"},
    {"OffTheTrack", LinkWith([](GhostRide& r) { r.steps[300].pos = 277; }), "bad step"},
    {"BeforeTheTrack", LinkWith([](GhostRide& r) { r.steps.back().pos = -1; }), "out of range"},
    {"BackPastTheStart", LinkWith([](GhostRide& r) {
       r.steps.push_back(r.steps.back());
       r.steps.back().pos = -1;
     }),
     "bad step"},
    {"OutwardAfterReturn", LinkWith([](GhostRide& r) { r.steps.back().run = kGhostOut; }),
     "out of order"},
    {"OverheatMarksGoDown", LinkWith([](GhostRide& r) { r.steps.back().overheats = 0; }),
     "go down"},
    {"ThreeMarks", LinkWith([](GhostRide& r) { r.steps.back().overheats = 3; }), "bad step"},
    {"TotalTooLarge", LinkWith([](GhostRide& r) { r.total = 40000; }), "header"},
    {"TooLate", LinkWith([](GhostRide& r) { r.steps.back().ms = 400000; }), "bad step"},
    {"GaugeInAFirstVersionRide", LinkWith([](GhostRide& r) {
       r.replayable = false;
       r.steps[0].level = 3;
     }),
     "a gauge"},
    {"TooManySteps", LinkWith([](GhostRide& r) {
       while (r.steps.size() <= static_cast<size_t>(kGhostStepCapacity)) {
         r.steps.push_back(r.steps.back());
       }
     }),
     "too many steps"},
    {"BytesAfterTheLastStep", EncodeGhostLink(FullRide()) + "AAAA", "after the last step"},
};

class GhostLinkBad : public ::testing::TestWithParam<BadLink> {};

TEST_P(GhostLinkBad, GivesNoRideAndSaysWhy) {
  std::string error;
  EXPECT_FALSE(DecodeGhostLink(GetParam().text, error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Kinds, GhostLinkBad, ::testing::ValuesIn(kBadLinks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd
