// Naming what a failed save met from the C library's error.
#include "platform/file_fault.h"

#include <cerrno>

namespace qd {

FileFault FileFaultFromErrno(int error, bool atFolder) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:  // a whole read-only file system: its folders take no new file
      return atFolder || error == EROFS ? FileFault::kReadOnlyFolder : FileFault::kReadOnlyFile;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return FileFault::kDiskFull;
    default:
      return FileFault::kUnknown;
  }
}

}  // namespace qd
