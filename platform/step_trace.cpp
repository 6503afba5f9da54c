// Summing a step trace up, writing it as text, reading its summary back and judging the pace.
#include "platform/step_trace.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace qd {
namespace {

// Periods are whole milliseconds: a sum that differs from the model's by one is a wrong period.
constexpr int64_t kPeriodSlackNs = 1'000'000;
// The trace's deadlines come from the timer's own clock readings, so a timer that does its
// arithmetic right aims at them exactly; the slack covers the text's microsecond rounding.
constexpr int64_t kAimSlackNs = 1'000;
// A busy machine wakes some waits late; when a quarter of them or more come back later than
// this, the program sleeps past its deadlines.
constexpr int64_t kLateRuleNs = 500'000;
// The shortest period the game asks for: a step at the fastest speed class's top speed. A step
// whose own work needs more processor time cannot keep that pace on any machine.
constexpr int64_t kShortestPeriodNs = 10'000'000;

const char* MarkName(StepMark mark) {
  switch (mark) {
    case StepMark::Start:
      return "start";
    case StepMark::WaitIn:
      return "wait-in";
    case StepMark::WaitOut:
      return "wait-out";
    case StepMark::FlipIn:
      return "flip-in";
    case StepMark::FlipOut:
      return "flip-out";
    case StepMark::PumpIn:
      return "pump-in";
    case StepMark::PumpOut:
      return "pump-out";
  }
  return "?";
}

// The figures of the summary that are times, by their names in the text.
struct TimeFigure {
  const char* name;
  int64_t StepTraceSummary::*field;
};
constexpr TimeFigure kTimeFigures[] = {
    {"elapsed", &StepTraceSummary::elapsed},   {"periods", &StepTraceSummary::periods},
    {"overrun", &StepTraceSummary::overrun},   {"late", &StepTraceSummary::late},
    {"idle", &StepTraceSummary::idle},         {"taken-back", &StepTraceSummary::takenBack},
    {"gap", &StepTraceSummary::gap},           {"flip", &StepTraceSummary::flip},
    {"pump", &StepTraceSummary::pump},         {"late-q1", &StepTraceSummary::lateQuarter},
    {"misaim", &StepTraceSummary::misaim},     {"cpu", &StepTraceSummary::cpu},
    {"cpu-max", &StepTraceSummary::cpuMax},    {"cpu-excess", &StepTraceSummary::cpuExcess},
    {"cpu-q3", &StepTraceSummary::cpuQuarter},
};

void AppendLine(std::string& text, const char* name, int64_t ns) {
  char line[64];
  std::snprintf(line, sizeof line, "# %-8s %12.3f ms\n", name, static_cast<double>(ns) / 1e6);
  text += line;
}

double Ms(int64_t ns) {
  return static_cast<double>(ns) / 1e6;
}

// Where a period after a wait would start: at the wait's return, or on a clock that resumes at
// its deadline, at the deadline that passed, at most three quarters of the period back.
int64_t ResumeAfterWait(bool resumesAtDeadline, int64_t deadline, int64_t waitIn, int64_t out,
                        int64_t periodNs) {
  if (!resumesAtDeadline || waitIn >= deadline) return out;
  return std::max(deadline, out - periodNs / 4 * 3);
}

}  // namespace

StepTraceSummary StepTrace::Summarize() const {
  StepTraceSummary sum;
  sum.cpuIsOwn = clock_.cpuIsOwn;
  sum.resumesAtDeadline = clock_.resumesAtDeadline;
  bool running = false;    // a period has started
  bool afterWait = false;  // no Start since the last wait returned
  bool anyStep = false;
  int64_t periodStart = 0;  // where the running period started, as the timer should count
  int64_t periodNs = 0;
  int64_t deadline = 0;
  int64_t aimedAt = 0;  // the deadline the timer itself aimed the wait at
  int64_t waitIn = 0;
  int64_t resumeFrom = 0;  // where a period continuing from the last wait starts at the latest
  int64_t first = 0;
  int64_t last = 0;          // the last Start or wait's return
  int64_t stepCpu0 = kNone;  // the processor time when the running step's work began
  int64_t flipIn = -1;
  int64_t pumpIn = -1;
  std::vector<int64_t> lateness;
  std::vector<int64_t> work;
  for (const Entry& e : marks_) {
    switch (e.mark) {
      case StepMark::Start: {
        const int64_t newPeriod = int64_t{std::max(e.periodMs, 0)} * 1'000'000;
        // As the step timer does: a Start less than its period after a wait's return
        // continues from that wait (no later than three quarters of the new period back), a
        // later one, or one with no wait before it, starts anew.
        if (!running) {
          first = e.ns;
          periodStart = e.ns;
          stepCpu0 = e.cpuNs;
        } else if (afterWait && e.ns - last < newPeriod) {
          sum.gap += e.ns - last;
          const int64_t start = std::max(resumeFrom, e.ns - newPeriod / 4 * 3);
          if (start > last) {
            sum.idle += start - last;
          } else {
            sum.takenBack += last - start;
          }
          periodStart = start;
        } else if (afterWait) {
          sum.idle += e.ns - last;
          periodStart = e.ns;
        } else {
          // The running period is cut short: its time went to no wait.
          sum.idle += e.ns - periodStart;
          ++sum.cut;
          periodStart = e.ns;
          stepCpu0 = e.cpuNs;
        }
        ++sum.starts;
        running = true;
        afterWait = false;
        last = e.ns;
        periodNs = newPeriod;
        break;
      }
      case StepMark::WaitIn:
        if (!running) break;
        if (afterWait) {
          // A wait with no Start since the last one: its period follows that wait's.
          sum.takenBack += last - resumeFrom;
          periodStart = resumeFrom;
          afterWait = false;
        }
        waitIn = e.ns;
        deadline = periodStart + periodNs;
        aimedAt = e.deadlineNs != kNone ? e.deadlineNs : deadline;
        if (e.deadlineNs != kNone && std::llabs(e.deadlineNs - deadline) > kAimSlackNs) {
          ++sum.misaimed;
          sum.misaim += std::llabs(e.deadlineNs - deadline);
        }
        if (e.cpuNs != kNone && stepCpu0 != kNone) {
          const int64_t stepWork = e.cpuNs - stepCpu0;
          sum.cpu += stepWork;
          sum.cpuMax = std::max(sum.cpuMax, stepWork);
          sum.cpuExcess =
              anyStep ? std::max(sum.cpuExcess, stepWork - periodNs) : stepWork - periodNs;
          anyStep = true;
          if (stepWork > periodNs) ++sum.cpuOver;
          work.push_back(stepWork);
        }
        break;
      case StepMark::WaitOut: {
        if (!running) break;
        const int64_t from = std::max(deadline, waitIn);
        sum.periods += periodNs;
        sum.overrun += from - deadline;
        sum.late += e.ns - from;
        ++sum.waits;
        resumeFrom = ResumeAfterWait(clock_.resumesAtDeadline, deadline, waitIn, e.ns, periodNs);
        // How late the wait came back after the deadline it aimed at, past what the next
        // period takes back (a wrong aim is a fault of its own).
        const int64_t aimedFrom = std::max(aimedAt, waitIn);
        lateness.push_back(
            ResumeAfterWait(clock_.resumesAtDeadline, aimedAt, waitIn, e.ns, periodNs) - aimedFrom);
        afterWait = true;
        last = e.ns;
        stepCpu0 = e.cpuNs;
        break;
      }
      case StepMark::FlipIn:
        flipIn = e.ns;
        break;
      case StepMark::FlipOut:
        if (flipIn >= 0) sum.flip += e.ns - flipIn;
        flipIn = -1;
        break;
      case StepMark::PumpIn:
        pumpIn = e.ns;
        break;
      case StepMark::PumpOut:
        if (pumpIn >= 0) sum.pump += e.ns - pumpIn;
        pumpIn = -1;
        break;
    }
  }
  // Up to the last Start or wait's return: what follows them is a period nobody waited for.
  if (running) sum.elapsed = last - first;
  if (!lateness.empty()) {
    const auto quarter = lateness.begin() + static_cast<ptrdiff_t>((lateness.size() - 1) / 4);
    std::nth_element(lateness.begin(), quarter, lateness.end());
    sum.lateQuarter = *quarter;
  }
  if (!work.empty()) {
    const auto q3 = work.begin() + static_cast<ptrdiff_t>((work.size() - 1) * 3 / 4);
    std::nth_element(work.begin(), q3, work.end());
    sum.cpuQuarter = *q3;
  }
  return sum;
}

std::string StepTrace::Text() const {
  const StepTraceSummary sum = Summarize();
  std::string text = "# step trace: mark, ms since the first mark, period in ms\n";
  for (const TimeFigure& figure : kTimeFigures) AppendLine(text, figure.name, sum.*figure.field);
  char line[128];
  std::snprintf(line, sizeof line, "# waits %d starts %d dropped %zu\n", sum.waits, sum.starts,
                dropped_);
  text += line;
  std::snprintf(line, sizeof line, "# cut %d misaimed %d cpu-over %d\n", sum.cut, sum.misaimed,
                sum.cpuOver);
  text += line;
  std::snprintf(line, sizeof line, "# clock %s cpu %s\n",
                sum.resumesAtDeadline ? "resumes-at-deadline" : "resumes-at-return",
                sum.cpuIsOwn ? "thread" : "unjudged");
  text += line;
  const int64_t origin = marks_.empty() ? 0 : marks_.front().ns;
  for (const Entry& e : marks_) {
    std::snprintf(line, sizeof line, "%s %.3f %" PRId32 "\n", MarkName(e.mark),
                  static_cast<double>(e.ns - origin) / 1e6, e.periodMs);
    text += line;
  }
  return text;
}

bool ParseStepTraceSummary(const std::string& text, StepTraceSummary& sum, int64_t& dropped) {
  sum = StepTraceSummary();
  dropped = 0;
  std::istringstream lines(text);
  std::string line;
  int found = 0;
  while (std::getline(lines, line) && line.rfind("# ", 0) == 0) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line.substr(2));
    std::string name, value, unit;
    words >> name >> value >> unit;
    if (unit == "ms") {
      for (const TimeFigure& figure : kTimeFigures) {
        if (name != figure.name) continue;
        char* end = nullptr;
        const double ms = std::strtod(value.c_str(), &end);
        if (end == value.c_str() || *end != '\0') return false;
        sum.*figure.field = std::llround(ms * 1e6);
        ++found;
      }
    } else if (name == "waits") {
      long long starts = 0, drops = 0;
      if (std::sscanf(line.c_str(), "# waits %d starts %lld dropped %lld", &sum.waits, &starts,
                      &drops) != 3) {
        return false;
      }
      sum.starts = static_cast<int32_t>(starts);
      dropped = drops;
      ++found;
    } else if (name == "cut") {
      if (std::sscanf(line.c_str(), "# cut %d misaimed %d cpu-over %d", &sum.cut, &sum.misaimed,
                      &sum.cpuOver) != 3) {
        return false;
      }
    } else if (name == "clock") {
      sum.resumesAtDeadline = value == "resumes-at-deadline";
      std::string cpuClock;
      words >> cpuClock;
      sum.cpuIsOwn = cpuClock == "thread";
    }
  }
  // Every time figure and the counts: a trace cut short or of another kind is no summary.
  return found == static_cast<int>(std::size(kTimeFigures)) + 1;
}

namespace {

// Adds one fault to the verdict, formatted as printf formats.
__attribute__((format(printf, 2, 3))) void AddFault(PaceVerdict& verdict, const char* format, ...) {
  char line[320];
  va_list values;
  va_start(values, format);
  std::vsnprintf(line, sizeof line, format, values);
  va_end(values);
  verdict.faults.emplace_back(line);
}

}  // namespace

PaceVerdict JudgePace(const StepTraceSummary& sum, int64_t modelNs, int64_t dropped) {
  PaceVerdict verdict;
  if (dropped > 0)
    AddFault(verdict, "%lld marks did not fit the trace: its account is incomplete",
             static_cast<long long>(dropped));
  if (sum.waits == 0) {
    AddFault(verdict, "no step was timed");
  } else if (std::llabs(sum.periods - modelNs) >= kPeriodSlackNs) {
    AddFault(verdict, "the periods asked for add up to %.3f ms, the model's to %.3f ms",
             Ms(sum.periods), Ms(modelNs));
  }
  if (sum.misaimed > 0) {
    AddFault(verdict,
             "%d waits aimed %.3f ms in all away from their periods' ends (a period's length or "
             "where it continues from is wrong)",
             sum.misaimed, Ms(sum.misaim));
  }
  if (sum.lateQuarter > kLateRuleNs) {
    AddFault(verdict,
             "three quarters of the waits returned %.3f ms or more past their deadlines: the wait "
             "sleeps too long",
             Ms(sum.lateQuarter));
  }
  if (sum.cpuIsOwn && sum.cpuOver > 0) {
    AddFault(verdict,
             "%d steps' own work took more processor time than their period (up to %.3f ms more)",
             sum.cpuOver, Ms(sum.cpuExcess));
  } else if (sum.cpuIsOwn && sum.cpuQuarter > kShortestPeriodNs) {
    AddFault(verdict,
             "a quarter of the steps' own work took %.3f ms of processor time or more, past the "
             "%.0f ms the fastest speed class gives a step",
             Ms(sum.cpuQuarter), Ms(kShortestPeriodNs));
  }
  if (sum.cut > 0)
    AddFault(verdict, "%d periods were cut short by a Start with no wait before it", sum.cut);
  char line[512];
  std::snprintf(
      line, sizeof line,
      "wall %.3f ms (model %.3f ms, %+.3f ms): periods %.3f + overrun %.3f + late %.3f "
      "+ idle %.3f - taken back %.3f; a quarter of the waits within %.3f ms; step work "
      "%.3f ms of %s time, three quarters of the steps within %.3f ms, the most %.3f ms, %.3f ms "
      "to spare at the tightest step",
      Ms(sum.elapsed), Ms(modelNs), Ms(sum.elapsed - modelNs), Ms(sum.periods), Ms(sum.overrun),
      Ms(sum.late), Ms(sum.idle), Ms(sum.takenBack), Ms(sum.lateQuarter), Ms(sum.cpu),
      sum.cpuIsOwn ? "processor" : "unjudged", Ms(sum.cpuQuarter), Ms(sum.cpuMax),
      Ms(-sum.cpuExcess));
  verdict.figures = line;
  return verdict;
}

}  // namespace qd
