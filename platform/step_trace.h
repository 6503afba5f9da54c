// A record of when the step timer, the present and the event pump ran, to see where a ride's
// time goes (QD_STEP_TRACE names the file the game writes it to at its end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qd {

// The moments a trace records.
enum class StepMark : uint8_t { Start, WaitIn, WaitOut, FlipIn, FlipOut, PumpIn, PumpOut };

// Where the time from the first Start to the last Start or WaitOut went, in nanoseconds:
// periods, overrun, late and idle add up to elapsed exactly.
struct StepTraceSummary {
  int64_t elapsed = 0;
  int64_t periods = 0;  // the periods asked for, one per wait
  int64_t overrun = 0;  // a step's own work past its period's end
  int64_t late = 0;     // waits that returned after their deadline (negative: before it)
  int64_t idle = 0;     // pauses of a period or more before a Start, periods cut by a Start
  int64_t gap = 0;      // from a wait's return to a Start that continues from it (in periods)
  int64_t flip = 0;     // inside presents
  int64_t pump = 0;     // inside event pumps
  int32_t waits = 0;
  int32_t starts = 0;
};

// Marks kept in room reserved once, so that tracing costs nothing made per frame; marks past
// the room are counted and dropped.
class StepTrace {
 public:
  explicit StepTrace(size_t capacity) { marks_.reserve(capacity); }

  // Records a moment; periodMs goes with Start.
  void Mark(StepMark mark, int64_t ns, int32_t periodMs = 0) {
    if (marks_.size() == marks_.capacity()) {
      ++dropped_;
      return;
    }
    marks_.push_back({ns, periodMs, mark});
  }
  StepTraceSummary Summarize() const;
  // The summary, then one line per mark: its name, ms since the first mark, the period.
  std::string Text() const;
  size_t Dropped() const { return dropped_; }

 private:
  struct Entry {
    int64_t ns;
    int32_t periodMs;
    StepMark mark;
  };
  std::vector<Entry> marks_;
  size_t dropped_ = 0;
};

}  // namespace qd
