// What a failed save met, as far as the player can mend it: the game names it in its warning.
#pragma once

namespace qd {

enum class FileFault {
  kUnknown,         // anything else, or not about a file at all
  kReadOnlyFile,    // the file itself may not be written
  kReadOnlyFolder,  // no file may be made or replaced in its folder
  kDiskFull,        // the disk (or the player's quota) has no room left
};

// What a C library error met, at the file itself or at its folder (making a file in it,
// renaming over the file).
FileFault FileFaultFromErrno(int error, bool atFolder);

}  // namespace qd
