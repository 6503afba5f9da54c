// The installed-copy test's cases: ways to give a program folder that takes no saves.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/shell/shell_world.h"

namespace qd::testing {

struct RefusingFolder {
  const char* name;
  void (*refuse)(ShellWorld& w);  // makes w.programDir take no saves
  void (*mend)(ShellWorld& w);    // undoes that, so the folder can be removed; may be null
};

// Test output names a case by its name.
inline void PrintTo(const RefusingFolder& c, std::ostream* os) {
  *os << c.name;
}

inline std::string RefusingFolderName(const ::testing::TestParamInfo<RefusingFolder>& info) {
  return info.param.name;
}

// Each system instantiates the ways it can give (setup_test.cpp, setup_posix_test.cpp).
class InstalledCopy : public ::testing::TestWithParam<RefusingFolder> {};

}  // namespace qd::testing
