// A record of when the step timer, the present and the event pump ran, to see where a ride's
// time goes (QD_STEP_TRACE names the file the game writes it to at its end), and a judge that
// tells a pace the program got wrong from one a busy machine slowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qd {

// The moments a trace records.
enum class StepMark : uint8_t { Start, WaitIn, WaitOut, FlipIn, FlipOut, PumpIn, PumpOut };

// How the step timer's clock behaves, which decides where a period after a wait starts.
struct StepTraceClock {
  // The wait sleeps to the deadline itself and the next period starts at the deadline that
  // passed (up to three quarters of a period back), as on a clock that wakes late.
  bool resumesAtDeadline = false;
  // The processor times are the thread's own and fine enough to judge a step by (false: a
  // wall clock or a tick-counted one, whose figures only inform).
  bool cpuIsOwn = true;
};

// Where the time from the first Start to the last Start or WaitOut went, in nanoseconds:
// periods + overrun + late + idle - takenBack = elapsed exactly.
struct StepTraceSummary {
  int64_t elapsed = 0;
  int64_t periods = 0;    // the periods asked for, one per wait
  int64_t overrun = 0;    // a step's own work past its period's end
  int64_t late = 0;       // waits that returned after their deadline (negative: before it)
  int64_t idle = 0;       // pauses of a period or more before a Start, periods cut by a Start
  int64_t takenBack = 0;  // lateness that the next period took back (a clock that wakes late)
  int64_t gap = 0;        // from a wait's return to a Start that continues from it (in periods)
  int64_t flip = 0;       // inside presents
  int64_t pump = 0;       // inside event pumps
  // The lateness that a quarter of the waits stayed under, past the deadline the timer aimed
  // at and what the next period took back: a machine wakes some waits late, a timer that
  // sleeps too long wakes them all late.
  int64_t lateQuarter = 0;
  // How far from the trace's own deadlines the timer aimed its waits, in all: the timer's
  // deadline comes from its own arithmetic, the trace's from the clock readings it was handed.
  int64_t misaim = 0;
  int64_t cpu = 0;        // processor time of the steps' own work (from a wait's return or a
                          // new Start to the next wait)
  int64_t cpuMax = 0;     // the most any one step's work took
  int64_t cpuExcess = 0;  // the most a step's work took beyond its period (negative: to spare)
  // The processor time that three quarters of the steps' work stayed within: a machine holds
  // some steps up, a program whose every step does too much raises them all.
  int64_t cpuQuarter = 0;
  int32_t waits = 0;
  int32_t starts = 0;
  int32_t cut = 0;       // Starts that cut the period before them short (no wait between)
  int32_t misaimed = 0;  // waits whose deadline was not the trace's
  int32_t cpuOver = 0;   // steps whose work took more processor time than their period
  bool cpuIsOwn = true;
  bool resumesAtDeadline = false;
};

// Marks kept in room reserved once, so that tracing costs nothing made per frame; marks past
// the room are counted and dropped.
class StepTrace {
 public:
  // A value of a mark that the mark does not carry.
  static constexpr int64_t kNone = INT64_MIN;

  explicit StepTrace(size_t capacity, StepTraceClock clock = {}) : clock_(clock) {
    marks_.reserve(capacity);
  }

  // Records a moment: ns on the step timer's clock; periodMs goes with Start; cpuNs (the
  // thread's processor time) with Start, WaitIn and WaitOut; deadlineNs (where the timer
  // means the wait to end) with WaitIn.
  void Mark(StepMark mark, int64_t ns, int32_t periodMs = 0, int64_t cpuNs = kNone,
            int64_t deadlineNs = kNone) {
    if (marks_.size() == marks_.capacity()) {
      ++dropped_;
      return;
    }
    marks_.push_back({ns, cpuNs, deadlineNs, periodMs, mark});
  }
  StepTraceSummary Summarize() const;
  // The summary, then one line per mark: its name, ms since the first mark, the period.
  std::string Text() const;
  size_t Dropped() const { return dropped_; }

 private:
  struct Entry {
    int64_t ns;
    int64_t cpuNs;
    int64_t deadlineNs;
    int32_t periodMs;
    StepMark mark;
  };
  StepTraceClock clock_;
  std::vector<Entry> marks_;
  size_t dropped_ = 0;
};

// Reads the summary at the top of a trace's text back (to microseconds); false when the text
// holds no summary. dropped gets the count of marks the trace had no room for.
bool ParseStepTraceSummary(const std::string& text, StepTraceSummary& sum, int64_t& dropped);

// The verdict on a ride's pace by the game's own account: faults of the program only (periods
// that differ from the model's, waits aimed or returning past their deadlines as a rule, a
// step whose own work needs more processor time than its period, periods cut short); the
// wall clock's lateness and overrun, which a busy machine causes, go to the figures.
struct PaceVerdict {
  std::vector<std::string> faults;
  std::string figures;
  bool Passed() const { return faults.empty(); }
};
PaceVerdict JudgePace(const StepTraceSummary& sum, int64_t modelNs, int64_t dropped = 0);

}  // namespace qd
