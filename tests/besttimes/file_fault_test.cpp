// What a failed save met, named from the C library's error at the file or at its folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "platform/file_fault.h"

namespace qd {
namespace {

struct ErrnoCase {
  const char* name;
  int error;
  bool atFolder;
  FileFault fault;
};

const ErrnoCase kErrnoCases[] = {
    {"AccessAtTheFile", EACCES, false, FileFault::kReadOnlyFile},
    {"AccessAtTheFolder", EACCES, true, FileFault::kReadOnlyFolder},
    {"PermissionAtTheFile", EPERM, false, FileFault::kReadOnlyFile},
    {"PermissionAtTheFolder", EPERM, true, FileFault::kReadOnlyFolder},
    // A read-only file system takes no new file anywhere: its folder is what to mend.
    {"ReadOnlyFileSystemAtTheFile", EROFS, false, FileFault::kReadOnlyFolder},
    {"ReadOnlyFileSystemAtTheFolder", EROFS, true, FileFault::kReadOnlyFolder},
    {"NoSpaceAtTheFile", ENOSPC, false, FileFault::kDiskFull},
    {"NoSpaceAtTheFolder", ENOSPC, true, FileFault::kDiskFull},
#ifdef EDQUOT
    {"QuotaAtTheFile", EDQUOT, false, FileFault::kDiskFull},
#endif
    {"InputOutput", EIO, false, FileFault::kUnknown},
    {"TooManyLinks", ELOOP, true, FileFault::kUnknown},
    {"NoError", 0, false, FileFault::kUnknown},
};

void PrintTo(const ErrnoCase& k, std::ostream* os) {
  *os << k.name;
}

class FileFaultFromErrnoTest : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(FileFaultFromErrnoTest, NamesTheFault) {
  const ErrnoCase& k = GetParam();
  EXPECT_EQ(FileFaultFromErrno(k.error, k.atFolder), k.fault);
}

INSTANTIATE_TEST_SUITE_P(Errors, FileFaultFromErrnoTest, ::testing::ValuesIn(kErrnoCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd
