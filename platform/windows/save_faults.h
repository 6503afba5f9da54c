// What a failed save met, from a Windows error code.
#pragma once

#include "platform/file_fault.h"

namespace qd {

// The fault a Windows error names, met at the file itself or at its folder (making a file in
// it, replacing the file's name).
FileFault FileFaultFromWindowsError(unsigned long error, bool atFolder);

}  // namespace qd
