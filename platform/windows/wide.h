// UTF-8 inside the program, UTF-16 at the Windows calls: the conversions between them.
#pragma once

#include <string>

namespace qd {

// The UTF-16 form of a UTF-8 text (invalid bytes become U+FFFD).
std::wstring Widen(const std::string& text);
// The UTF-8 form of a UTF-16 text.
std::string Narrow(const std::wstring& text);
// The message of a Windows error code, in UTF-8 without its line break.
std::string WindowsErrorText(unsigned long code);

}  // namespace qd
