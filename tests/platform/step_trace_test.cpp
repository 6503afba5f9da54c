// The step trace's account of a ride's time, and its text.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qd
