// The end of the program, thrown from wherever it happens and caught in main.
#pragma once

namespace qd {

// Unwinds to main, which returns `code` as the process's exit status.
struct ProgramEnd {
  int code = 0;
};

}  // namespace qd
