// Helpers the test worlds share: fresh temporary folders, whole-file reads, call-log text,
// frames as BMP files.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell/game_state.h"

namespace qd::testing {

// A fresh directory /tmp/<prefix>_XXXXXX, with a trailing slash; throws std::runtime_error
// when none can be made.
std::string MakeTempDir(const std::string& prefix);
// Removes a directory and everything in it; errors are ignored.
void RemoveDirTree(const std::string& dir);
// The bytes of a file ("" when it cannot be read).
std::string ReadFileBytes(const std::string& path);
// Takes away (or gives back) a file's write permission: its mode's write bits, or on Windows
// its read-only attribute. The stores refuse such a file even to the superuser.
void SetWriteProtected(const std::string& path, bool protect);
// "ddBltFast 0 1 2 ..." from the values given.
std::string CallText(const std::string& name, std::initializer_list<long long> values);
// Index of the first call equal to call at or after from, or -1.
int IndexOfCall(const std::vector<std::string>& calls, const std::string& call, int from = 0);
// An 800x600 8-bit BMP of the frame under the palette (rows bottom-up, as BMP keeps them).
std::vector<uint8_t> EncodeBmp(const std::vector<uint8_t>& frame, const PaletteEntry* palette);

}  // namespace qd::testing
