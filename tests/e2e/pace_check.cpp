// Reads the step trace that the game wrote (QD_STEP_TRACE) and judges the pace of the ride it
// holds by the game's own account: prints where the wall clock's time went, then each fault of
// the program, if any. Exit status 0 for a pace the program kept, 1 for a fault, 2 when the
// file holds no trace.
// Usage: pace_check <trace file> <the model's time in ms>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/step_trace.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pace_check <trace file> <the model's time in ms>\n");
    return 2;
  }
  char* end = nullptr;
  const double modelMs = std::strtod(argv[2], &end);
  if (end == argv[2] || *end != '\0' || modelMs <= 0) {
    std::fprintf(stderr, "pace_check: %s is no time in milliseconds\n", argv[2]);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  qd::StepTraceSummary sum;
  int64_t dropped = 0;
  if (!file || !qd::ParseStepTraceSummary(text.str(), sum, dropped)) {
    std::fprintf(stderr, "pace_check: %s holds no step trace\n", argv[1]);
    return 2;
  }
  const qd::PaceVerdict verdict =
      qd::JudgePace(sum, static_cast<int64_t>(modelMs * 1e6 + 0.5), dropped);
  std::printf("pace: %s\n", verdict.figures.c_str());
  for (const std::string& fault : verdict.faults) std::printf("pace fault: %s\n", fault.c_str());
  return verdict.Passed() ? 0 : 1;
}
