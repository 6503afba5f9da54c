// The step trace's account of a ride's time, its text, and the verdict on a ride's pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "platform/step_timer.h"
#include "platform/step_trace.h"

namespace qd {
namespace {

constexpr int64_t kMs = 1'000'000;

// One of each stretch: a late wait, a gap before the next Start (which continues from the
// wait, as the step timer does), an overrun, a wait without a new Start, a long pause between
// steps, a Start that cuts its period short.
TEST(StepTrace, AccountsForEveryStretchOfARide) {
  StepTrace trace(64);
  const struct {
    StepMark mark;
    int64_t atUs;
    int32_t periodMs;
  } marks[] = {
      {StepMark::Start, 1'000, 10},     {StepMark::FlipIn, 2'000, 0},
      {StepMark::FlipOut, 3'500, 0},    {StepMark::PumpIn, 3'500, 0},
      {StepMark::PumpOut, 3'700, 0},    {StepMark::WaitIn, 4'000, 0},
      {StepMark::WaitOut, 11'500, 0},   {StepMark::Start, 12'000, 10},
      {StepMark::WaitIn, 26'000, 0},    {StepMark::WaitOut, 26'100, 0},
      {StepMark::WaitIn, 27'000, 0},    {StepMark::WaitOut, 36'100, 0},
      {StepMark::Start, 2'036'100, 10}, {StepMark::Start, 2'037'000, 20},
      {StepMark::FlipIn, 2'040'000, 0}, {StepMark::FlipOut, 2'041'000, 0},
      {StepMark::WaitIn, 2'041'000, 0}, {StepMark::WaitOut, 2'057'000, 0},
  };
  for (const auto& m : marks) trace.Mark(m.mark, m.atUs * 1'000, m.periodMs);
  const StepTraceSummary sum = trace.Summarize();
  EXPECT_EQ(sum.elapsed, 2'056 * kMs);
  EXPECT_EQ(sum.periods, 50 * kMs);
  EXPECT_EQ(sum.overrun, 4'500'000);
  EXPECT_EQ(sum.late, 600'000);
  EXPECT_EQ(sum.gap, 500'000);
  EXPECT_EQ(sum.idle, 2'000'900'000);
  EXPECT_EQ(sum.flip, 2'500'000);
  EXPECT_EQ(sum.pump, 200'000);
  EXPECT_EQ(sum.waits, 4);
  EXPECT_EQ(sum.starts, 4);
  EXPECT_EQ(sum.cut, 1);
  EXPECT_EQ(sum.takenBack, 0);
  EXPECT_EQ(sum.periods + sum.overrun + sum.late + sum.idle, sum.elapsed);
}

TEST(StepTrace, MarksPastItsRoomAreCountedAndDropped) {
  StepTrace trace(3);
  trace.Mark(StepMark::Start, 5 * kMs, 10);
  trace.Mark(StepMark::WaitIn, 7 * kMs);
  trace.Mark(StepMark::WaitOut, 15'250'000);
  trace.Mark(StepMark::Start, 16 * kMs, 10);
  trace.Mark(StepMark::WaitIn, 17 * kMs);
  EXPECT_EQ(trace.Dropped(), 2u);
  const std::string text = trace.Text();
  EXPECT_NE(text.find("# late            0.250 ms\n"), std::string::npos) << text;
  EXPECT_NE(text.find("# waits 1 starts 1 dropped 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nstart 0.000 10\nwait-in 2.000 0\nwait-out 10.250 0\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("start 11.000"), std::string::npos) << text;
}

// A ride of hand-built steps as the platform records it: the timer's clock readings at each
// Start, wait and return, the thread's processor time and the deadline the timer aimed at.
// The timer here is a correct one but for the faults a step asks for.
struct BuiltStep {
  int32_t periodMs = 70;
  int64_t gapNs = 200'000;     // from the last wait's return to the Start
  int64_t gapCpuNs = 100'000;  // the processor time of that stretch
  int64_t workNs = 3'000'000;  // from the Start to the wait, on the wall clock
  int64_t cpuNs = 2'000'000;   // the processor time of the step's work
  int64_t lateNs = 20'000;     // how late the wait returns after the deadline it aims at
  int64_t aimNs = 0;           // how far the timer's deadline is off the right one
  bool startsAtStart = false;  // the timer forgets the wait's return and starts at the Start
};

struct BuiltRide {
  std::vector<BuiltStep> steps;
  StepTraceClock clock;
};

StepTrace Build(const BuiltRide& ride) {
  StepTrace trace(8 * ride.steps.size() + 8, ride.clock);
  int64_t returned = 0;  // the last wait's return
  int64_t resume = 0;    // where a period continuing from it starts at the latest
  int64_t cpu = 0;
  bool first = true;
  for (const BuiltStep& s : ride.steps) {
    const int64_t periodNs = int64_t{s.periodMs} * kMs;
    const int64_t start = first ? 1'000'000 : returned + s.gapNs;
    int64_t periodStart = start;
    if (!first && !s.startsAtStart && start - returned < periodNs) {
      periodStart = std::max(resume, start - periodNs / 4 * 3);
    }
    if (!first) cpu += s.gapCpuNs;
    first = false;
    trace.Mark(StepMark::Start, start, s.periodMs, cpu);
    const int64_t deadline = periodStart + periodNs + s.aimNs;
    const int64_t waitIn = start + s.workNs;
    cpu += s.cpuNs;
    const bool overran = waitIn >= deadline;
    returned = (overran ? waitIn : deadline) + s.lateNs;
    trace.Mark(StepMark::WaitIn, waitIn, 0, cpu, deadline);
    trace.Mark(StepMark::WaitOut, returned, 0, cpu);
    resume = ride.clock.resumesAtDeadline && !overran
                 ? std::max(deadline, returned - periodNs / 4 * 3)
                 : returned;
  }
  return trace;
}

int64_t ModelNs(const BuiltRide& ride) {
  int64_t sum = 0;
  for (const BuiltStep& s : ride.steps) sum += int64_t{s.periodMs} * kMs;
  return sum;
}

struct PaceCase {
  const char* name;
  // Changes step i of a ride of 200 on-time steps of 70 ms.
  void (*plant)(int i, BuiltStep& step);
  StepTraceClock clock;
  int64_t modelOffNs;  // the model the ride is judged against, off the ride's own
  const char* fault;   // a piece of the one fault expected, or nullptr for a pass
};

void PrintTo(const PaceCase& c, std::ostream* os) {
  *os << c.name;
}

void Nothing(int, BuiltStep&) {}

// Laid out by hand, a case to a row or two: the formatter would give each field a line.
// clang-format off
const PaceCase kPaceCases[] = {
    {"on time", Nothing, {}, 0, nullptr},
    // A busy machine: one wait in ten returns 30 ms late, one step in twenty is held off the
    // processor so long that its work ends past its deadline, one pump takes two periods.
    {"busy machine",
     [](int i, BuiltStep& s) {
       if (i % 10 == 3) s.lateNs = 30 * kMs;
       if (i % 20 == 7) s.workNs = 90 * kMs;
       if (i == 50) s.gapNs = 150 * kMs;
     },
     {}, 0, nullptr},
    {"late clock taking its lateness back", [](int, BuiltStep& s) { s.lateNs = 4 * kMs; },
     {true, false}, 0, nullptr},
    {"work past the period on a wall clock", [](int, BuiltStep& s) { s.cpuNs = 80 * kMs; },
     {false, false}, 0, nullptr},
    {"a period one millisecond long", Nothing, {}, kMs, "periods asked for"},
    {"a period one millisecond short", Nothing, {}, -kMs, "periods asked for"},
    {"timer aims a millisecond past the period", [](int, BuiltStep& s) { s.aimNs = kMs; }, {}, 0,
     "aimed"},
    {"one wait aimed past", [](int i, BuiltStep& s) { s.aimNs = i == 100 ? 5'000 : 0; }, {}, 0,
     "1 waits aimed"},
    {"continuation drops the wait's return", [](int, BuiltStep& s) { s.startsAtStart = true; },
     {}, 0, "aimed"},
    {"continuation drops it on a late clock", [](int, BuiltStep& s) { s.startsAtStart = true; },
     {true, false}, 0, "aimed"},
    {"every wait 2 ms late", [](int, BuiltStep& s) { s.lateNs = 2 * kMs; }, {}, 0,
     "sleeps too long"},
    {"every step's work past its period",
     [](int, BuiltStep& s) { s.cpuNs = s.workNs = 71 * kMs; }, {}, 0, "processor time"},
    {"one step's work past its period",
     [](int i, BuiltStep& s) { s.cpuNs = s.workNs = i == 9 ? 75 * kMs : s.cpuNs; }, {}, 0,
     "1 steps' own work"},
    // Each step burns 15 ms more than its 2 ms: within the demo's 70 ms, past what the fastest
    // speed class gives a step.
    {"every step burns 15 ms", [](int, BuiltStep& s) { s.cpuNs = s.workNs = 17 * kMs; }, {}, 0,
     "fastest speed class"},
    {"every step burns 15 ms on a wall clock",
     [](int, BuiltStep& s) { s.cpuNs = s.workNs = 17 * kMs; }, {false, false}, 0, nullptr},
    // A machine holds one step in five up for 30 ms of processor time: most steps stay light.
    {"some heavy steps", [](int i, BuiltStep& s) { s.cpuNs = i % 5 == 2 ? 30 * kMs : s.cpuNs; },
     {}, 0, nullptr},
    {"work before the Start past the period",
     [](int i, BuiltStep& s) {
       if (i == 9) s.gapNs = s.gapCpuNs = 90 * kMs;
     },
     {}, 0, "processor time"},
};
// clang-format on

class JudgingPace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(JudgingPace, FailsForFaultsOfTheProgramOnly) {
  const PaceCase& c = GetParam();
  BuiltRide ride{std::vector<BuiltStep>(200), c.clock};
  for (int i = 0; i < 200; ++i) c.plant(i, ride.steps[static_cast<size_t>(i)]);
  const StepTraceSummary sum = Build(ride).Summarize();
  EXPECT_EQ(sum.periods + sum.overrun + sum.late + sum.idle - sum.takenBack, sum.elapsed);
  const PaceVerdict verdict = JudgePace(sum, ModelNs(ride) + c.modelOffNs);
  std::string faults;
  for (const std::string& f : verdict.faults) faults += f + "\n";
  if (c.fault == nullptr) {
    EXPECT_TRUE(verdict.Passed()) << faults << verdict.figures;
  } else {
    ASSERT_EQ(verdict.faults.size(), 1u) << faults;
    EXPECT_NE(verdict.faults[0].find(c.fault), std::string::npos) << faults;
  }
}

INSTANTIATE_TEST_SUITE_P(Rides, JudgingPace, ::testing::ValuesIn(kPaceCases),
                         [](const ::testing::TestParamInfo<PaceCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

// A step that is cut short by a new Start is a fault however the machine runs; a ride with
// dropped marks is judged incomplete.
TEST(JudgingPace, CutPeriodsAndDroppedMarksFail) {
  StepTrace trace(16);
  trace.Mark(StepMark::Start, 0, 10, 0);
  trace.Mark(StepMark::Start, 2 * kMs, 10, 0);
  trace.Mark(StepMark::WaitIn, 3 * kMs, 0, kMs, 12 * kMs);
  trace.Mark(StepMark::WaitOut, 12 * kMs, 0, kMs);
  const StepTraceSummary sum = trace.Summarize();
  EXPECT_EQ(sum.cut, 1);
  EXPECT_EQ(sum.idle, 2 * kMs);
  const PaceVerdict verdict = JudgePace(sum, 10 * kMs);
  ASSERT_EQ(verdict.faults.size(), 1u);
  EXPECT_NE(verdict.faults[0].find("cut short"), std::string::npos) << verdict.faults[0];
  const BuiltRide ride{std::vector<BuiltStep>(10), {}};
  EXPECT_TRUE(JudgePace(Build(ride).Summarize(), ModelNs(ride)).Passed());
  EXPECT_FALSE(JudgePace(Build(ride).Summarize(), ModelNs(ride), 3).Passed());
}

// What the game writes reads back to the same figures, to the microsecond of its text.
TEST(StepTrace, SummaryReadsBackFromItsText) {
  BuiltRide ride{std::vector<BuiltStep>(50), {true, false}};
  ride.steps[7].lateNs = 40 * kMs;
  ride.steps[9].cpuNs = 75 * kMs;
  ride.steps[9].workNs = 80 * kMs;
  ride.steps[49].aimNs = 3'000;  // the last: on this clock a wrong aim carries on
  const StepTrace trace = Build(ride);
  const StepTraceSummary want = trace.Summarize();
  StepTraceSummary got;
  int64_t dropped = -1;
  ASSERT_TRUE(ParseStepTraceSummary(trace.Text(), got, dropped)) << trace.Text().substr(0, 900);
  EXPECT_EQ(dropped, 0);
  const struct {
    const char* name;
    int64_t StepTraceSummary::*field;
  } times[] = {
      {"elapsed", &StepTraceSummary::elapsed},  {"periods", &StepTraceSummary::periods},
      {"overrun", &StepTraceSummary::overrun},  {"late", &StepTraceSummary::late},
      {"idle", &StepTraceSummary::idle},        {"taken back", &StepTraceSummary::takenBack},
      {"gap", &StepTraceSummary::gap},          {"late q1", &StepTraceSummary::lateQuarter},
      {"misaim", &StepTraceSummary::misaim},    {"cpu", &StepTraceSummary::cpu},
      {"cpu max", &StepTraceSummary::cpuMax},   {"cpu excess", &StepTraceSummary::cpuExcess},
      {"cpu q3", &StepTraceSummary::cpuQuarter}};
  for (const auto& t : times) EXPECT_NEAR(got.*t.field, want.*t.field, 500) << t.name;
  EXPECT_EQ(got.waits, want.waits);
  EXPECT_EQ(got.starts, want.starts);
  EXPECT_EQ(got.misaimed, 1);
  EXPECT_EQ(got.cpuOver, 1);
  EXPECT_EQ(got.cut, want.cut);
  EXPECT_TRUE(got.resumesAtDeadline);
  EXPECT_FALSE(got.cpuIsOwn);
}

TEST(StepTrace, TextWithoutASummaryIsRefused) {
  StepTraceSummary sum;
  int64_t dropped = 0;
  for (const char* text :
       {"", "start 0.000 10\n", "# step trace\n# elapsed 12.000 ms\n", "# elapsed twelve ms\n"}) {
    EXPECT_FALSE(ParseStepTraceSummary(text, sum, dropped)) << text;
  }
}

// A clock whose sleeps end late by a seeded jitter, now and then by many milliseconds, as on a
// busy machine; its own processor clock moves only with the work a test asks for.
class JitteryClock final : public StepClock {
 public:
  explicit JitteryClock(bool wakesLate) : wakesLate_(wakesLate) {}
  int64_t NowNs() override { return now_ += 1'000; }
  void SleepUntilNs(int64_t ns) override { now_ = std::max(now_, ns) + Jitter(); }
  int64_t SleepGranularityNs() const override { return 0; }
  bool WakesLate() const override { return wakesLate_; }
  void GiveTurn() override { now_ += Jitter(); }
  void Work(int64_t wallNs, int64_t cpuNs) {
    now_ += wallNs;
    cpu_ += cpuNs;
  }
  int64_t Cpu() const { return cpu_; }

 private:
  int64_t Jitter() {
    const int64_t usual = std::uniform_int_distribution<int64_t>(5'000, 90'000)(random_);
    return random_() % 12 == 0 ? usual * 200 : usual;
  }
  bool wakesLate_;
  std::mt19937_64 random_{20261214};
  int64_t now_ = 5'000'000;
  int64_t cpu_ = 0;
};

class TraceOfTheTimer : public ::testing::TestWithParam<bool> {};

// The step timer itself, on a busy machine's clock, driven as the game drives it (approach
// waits without a Start, a pause, ride steps, a pump held up past its period, an overrun)
// and traced as the platform traces it: the trace's deadlines are the timer's, and the
// verdict finds no fault.
TEST_P(TraceOfTheTimer, AgreesWithTheTimerOnABusyMachine) {
  JitteryClock clock(GetParam());
  StepTimer timer(clock);
  StepTrace trace(1 << 14, {timer.ResumesAtDeadline(), true});
  int64_t model = 0;
  auto start = [&](int32_t ms) {
    timer.Start(ms);
    trace.Mark(StepMark::Start, timer.StartCalledNs(), ms, clock.Cpu());
  };
  auto wait = [&](int32_t ms) {
    const int64_t cpu = clock.Cpu();
    const int64_t deadline = timer.DeadlineNs();
    timer.Wait();
    trace.Mark(StepMark::WaitIn, timer.WaitEnteredNs(), 0, cpu, deadline);
    trace.Mark(StepMark::WaitOut, timer.ReturnedNs(), 0, clock.Cpu());
    model += int64_t{ms} * kMs;
  };
  start(160);
  for (int i = 0; i < 20; ++i) {
    clock.Work(2 * kMs, kMs);
    wait(160);
  }
  clock.Work(300'000, 100'000);
  start(999);
  wait(999);
  for (int i = 0; i < 400; ++i) {
    const int32_t ms = 70 + (i / 40) * 5;
    // The pump and the ball's move, twice held up; once work that overruns its period on a
    // wall clock, not on the processor.
    int64_t pump = 150'000;
    if (i == 77) pump = 120 * kMs;  // past the period: the next one starts anew
    if (i == 150) pump = 75 * kMs;  // past three quarters of its 85 ms: the rest is a quarter
    clock.Work(pump, 100'000);
    start(ms);
    clock.Work(i == 200 ? 85 * kMs : 2 * kMs, 2 * kMs);
    wait(ms);
  }
  const StepTraceSummary sum = trace.Summarize();
  EXPECT_EQ(sum.misaimed, 0);
  EXPECT_EQ(sum.periods, model);
  EXPECT_EQ(sum.periods + sum.overrun + sum.late + sum.idle - sum.takenBack, sum.elapsed);
  EXPECT_GT(sum.late, 0);
  const PaceVerdict verdict = JudgePace(sum, model);
  EXPECT_TRUE(verdict.Passed()) << (verdict.faults.empty() ? "" : verdict.faults[0]) << "\n"
                                << verdict.figures;
}

INSTANTIATE_TEST_SUITE_P(Clocks, TraceOfTheTimer, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WakingLate" : "Punctual";
                         });

}  // namespace
}  // namespace qd
