// ghost_shots DIR: rides the demo's course by hand on the recording fake against ghosts of other
// rides and writes the screens that show the ghost (ahead, behind, beside the ball, the splits
// at the turn and at the goal, the title's mark) as 8-bit BMP files into DIR.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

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
  void Ride(double lagMs, const std::function<void(const StepFrame&)>& shot) {
    Form_MouseDown(game_.c, kButtonLeft, 0, 200, 500);  // PLAY
    RideRecorder rec(game_, SpeedScript(kRoundTrip));
    rec.onStep = [&](const StepFrame& f) {
      shot(f);
      if (lagMs > 0) fake_.Advance(f.interval + lagMs);
    };
    Form_MouseDown(game_.c, kButtonLeft, 0, 400, 300);
  }

  int16_t GhostAt() const { return game_.ghost->showAt; }
  void Key(int16_t key) { Form_KeyDown(game_.c, key, 0); }

 private:
  std::string dir_;
  FakePlatform fake_;
  TitleGameOn game_{1, fake_, true};
};

}  // namespace
}  // namespace qd::testing

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ghost_shots DIR\n");
    return 2;
  }
  using qd::testing::Leg;
  using qd::testing::StepFrame;
  qd::testing::Shots shots(argv[1]);
  bool first = true;
  shots.Ride(8, [](const StepFrame&) {});  // a slow best ride: the ghost to beat
  shots.Ride(0, [&](const StepFrame& f) {  // faster: the ghost falls behind
    if (f.run == Leg::Out && f.pos == 150) shots.Write("ghost_behind");
    if (f.run == Leg::Return && first) {
      shots.Write("split_turn_ahead");
      first = false;
    }
  });
  shots.Write("goal_split_ahead");
  first = true;
  shots.Ride(12, [&](const StepFrame& f) {  // slower than that best: the ghost leads
    if (f.run == Leg::Out && f.pos == 150) shots.Write("ghost_ahead");
    if (f.run == Leg::Return && first) {
      shots.Write("split_turn_behind");
      first = false;
    }
    if (f.run == Leg::Return && f.pos == 40) shots.Write("ghost_home_first");
  });
  shots.Write("goal_split_behind");
  bool beside = false;
  shots.Ride(1, [&](const StepFrame& f) {  // nearly as fast: side by side
    if (!beside && f.run == Leg::Out && f.pos >= 120 && shots.GhostAt() == f.pos + 2) {
      shots.Write("ghost_beside");
      beside = true;
    }
  });
  shots.Key(qd::kKeyG);
  shots.Write("title_ghost_off");
  shots.Key(qd::kKeyG);
  shots.Write("title_ghost_on");
  return 0;
}
