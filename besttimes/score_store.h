// Reading and replacing a whole small text file, for SCORE.txt.
#pragma once

#include <optional>
#include <string>

namespace qd {

// Whether anything (a file, a directory, ...) stands at path; a failed test counts as none.
bool PathExists(const std::string& path);

// The whole contents of the file, or nothing when it cannot be opened, read or closed.
std::optional<std::string> ReadTextFile(const std::string& path);

// Replaces the file with text, or leaves it as it was: the text goes to path + ".tmp" in the
// same directory, is flushed to disk and then renamed over path. On any failure the
// temporary file is removed and false is returned.
bool ReplaceTextFile(const std::string& path, const std::string& text);

}  // namespace qd
