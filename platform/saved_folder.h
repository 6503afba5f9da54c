// Making a replaced file last: one small file per system answers it.
#pragma once

#include <string>

namespace qd {

// Called once a file in the folder dir has been replaced. A desktop flushes the folder, so the
// rename itself survives a power cut; a page copies the folder to the browser's lasting store.
// A failure leaves the new file in place and is not reported.
void FolderSaved(const std::string& dir);

}  // namespace qd
