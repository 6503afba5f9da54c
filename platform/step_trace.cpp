// Summing a step trace up and writing it as text.
#include "platform/step_trace.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace qd {
namespace {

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

void AppendLine(std::string& text, const char* name, int64_t ns) {
  char line[64];
  std::snprintf(line, sizeof line, "# %-8s %12.3f ms\n", name, static_cast<double>(ns) / 1e6);
  text += line;
}

}  // namespace

StepTraceSummary StepTrace::Summarize() const {
  StepTraceSummary sum;
  bool running = false;  // a period has started
  bool afterWait = false;
  int64_t periodStart = 0;
  int64_t periodNs = 0;
  int64_t waitIn = 0;
  int64_t first = 0;
  int64_t last = 0;
  int64_t flipIn = -1;
  int64_t pumpIn = -1;
  for (const Entry& e : marks_) {
    switch (e.mark) {
      case StepMark::Start: {
        const int64_t newPeriod = int64_t{std::max(e.periodMs, 0)} * 1'000'000;
        // As the step timer does: a Start less than its period after a wait's return
        // continues from that return, a later one (or one with no wait before it) starts anew.
        if (!running) {
          first = e.ns;
          periodStart = e.ns;
        } else if (afterWait && e.ns - last < newPeriod) {
          sum.gap += e.ns - last;
        } else {
          sum.idle += e.ns - last;
          periodStart = e.ns;
        }
        ++sum.starts;
        running = true;
        afterWait = false;
        last = e.ns;
        periodNs = newPeriod;
        break;
      }
      case StepMark::WaitIn:
        waitIn = e.ns;
        break;
      case StepMark::WaitOut: {
        if (!running) break;
        const int64_t deadline = periodStart + periodNs;
        const int64_t from = std::max(deadline, waitIn);
        sum.periods += periodNs;
        sum.overrun += from - deadline;
        sum.late += e.ns - from;
        ++sum.waits;
        afterWait = true;
        periodStart = last = e.ns;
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
  return sum;
}

std::string StepTrace::Text() const {
  const StepTraceSummary sum = Summarize();
  std::string text = "# step trace: mark, ms since the first mark, period in ms\n";
  AppendLine(text, "elapsed", sum.elapsed);
  AppendLine(text, "periods", sum.periods);
  AppendLine(text, "overrun", sum.overrun);
  AppendLine(text, "late", sum.late);
  AppendLine(text, "idle", sum.idle);
  AppendLine(text, "gap", sum.gap);
  AppendLine(text, "flip", sum.flip);
  AppendLine(text, "pump", sum.pump);
  char line[96];
  std::snprintf(line, sizeof line, "# waits %d starts %d dropped %zu\n", sum.waits, sum.starts,
                dropped_);
  text += line;
  const int64_t origin = marks_.empty() ? 0 : marks_.front().ns;
  for (const Entry& e : marks_) {
    std::snprintf(line, sizeof line, "%s %.3f %" PRId32 "\n", MarkName(e.mark),
                  static_cast<double>(e.ns - origin) / 1e6, e.periodMs);
    text += line;
  }
  return text;
}

}  // namespace qd
