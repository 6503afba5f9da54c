// rival_shots DIR: on the recording fake, rides the demo's course by hand (with two overheats)
// for a best ride, drops a faster friend's ghost on the title, races it, and replays the best
// ride; writes the screens that show a rival and a replay as 8-bit BMP files into DIR.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "besttimes/ghost_file.h"
#include "ride/replay.h"
#include "tests/ride/ride_recorder.h"
#include "tests/ride/ride_scripts.h"
#include "tests/support/world_support.h"

namespace qd::testing {
namespace {

class Shots {
 public:
  explicit Shots(std::string dir) : dir_(std::move(dir)) {}

  void Write(const std::string& name) {
    const std::vector<uint8_t> bmp = EncodeBmp(fake_.LastFrame(), fake_.CurrentPalette());
    std::ofstream(dir_ + "/" + name + ".bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    std::printf("%s/%s.bmp\n", dir_.c_str(), name.c_str());
  }

  // The course with each step lagMs longer than its period; shot(frame) may write the frame.
  void Ride(const std::vector<Change>& course, double lagMs,
            const std::function<void(const StepFrame&)>& shot) {
    Form_MouseDown(game_.c, kButtonLeft, 0, 200, 500);  // PLAY
    RideRecorder rec(game_, SpeedScript(course));
    rec.onStep = [&](const StepFrame& f) {
      shot(f);
      if (lagMs > 0) fake_.Advance(f.interval + lagMs);
    };
    Form_MouseDown(game_.c, kButtonLeft, 0, 400, 300);
  }

  // A friend's ghost as fast as the best ride over the same course times speed, dropped on the
  // window.
  void DropFriend(double speed) {
    GhostRide friendRide = game_.ghost->best;
    friendRide.total = static_cast<int32_t>(friendRide.total * speed);
    friendRide.outward = static_cast<int32_t>(friendRide.outward * speed);
    for (GhostStep& step : friendRide.steps) step.ms = static_cast<int32_t>(step.ms * speed);
    const std::string path = game_.Dir().string() + "/friend-GHOST.txt";
    std::ofstream(path, std::ios::binary) << FormatGhostText(friendRide);
    fake_.PushDrop(path);
    fake_.PumpEvents();
  }

  // R on the title; shot(index, frame's run is back) may write each replayed step's frame, and
  // the end screen is written as endName.
  void Replay(const std::function<void(int, int16_t)>& shot, const std::string& endName) {
    int step = 0;
    bool endWritten = false;
    fake_.onWait = [&] {
      if (game_.s.Scene != kReplayScene) return;
      if (game_.s.TrackPos >= 0) {
        shot(step++, game_.s.TrackPos);
      } else if (!endWritten) {
        Write(endName);
        endWritten = true;
      }
    };
    Form_KeyDown(game_.c, kKeyR, 0);
    fake_.onWait = nullptr;
  }

  int16_t GhostAt() const { return game_.ghost->showAt; }
  void Key(int16_t key, int16_t shift = 0) { Form_KeyDown(game_.c, key, shift); }

 private:
  std::string dir_;
  FakePlatform fake_;
  TitleGameOn game_{1, fake_, true};
};

}  // namespace
}  // namespace qd::testing

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rival_shots DIR\n");
    return 2;
  }
  using qd::testing::Change;
  using qd::testing::Leg;
  using qd::testing::StepFrame;
  const std::vector<Change> overheating =
      qd::testing::RoundTripWith({{Leg::Out, 3, 7}, {Leg::Out, 4, 4}},
                                 {{Leg::Out, 5, 0}, {Leg::Out, 8, 0}, {Leg::Out, 11, 0}});
  qd::testing::Shots shots(argv[1]);
  shots.Ride(overheating, 2, [](const StepFrame&) {});  // the best ride, to replay
  shots.Write("goal_best");
  shots.Key(qd::kKeyK, qd::kAltMask);
  shots.Write("title_replay_offered_keyboard");
  shots.Key(qd::kKeyM, qd::kAltMask);
  shots.DropFriend(0.9);
  shots.Write("title_with_rival");
  bool turn = true;
  shots.Ride(qd::testing::kRoundTrip, 6, [&](const StepFrame& f) {
    if (f.run == Leg::Out && f.pos == 150) shots.Write("rival_race_out");
    if (f.run == Leg::Return && turn) {
      shots.Write("rival_race_turn");
      turn = false;
    }
    if (f.run == Leg::Return && f.pos == 120) shots.Write("rival_race_back");
  });
  shots.Write("rival_goal");
  shots.Key(qd::kKeyX);
  shots.Write("title_rival_cleared");
  shots.Replay(
      [&](int step, int16_t pos) {
        if (step == 60) shots.Write("replay_out_overheated");
        if (step > 300 && pos == 150) shots.Write("replay_back");
      },
      "replay_end");
  shots.Write("title_after_replay");
  return 0;
}
