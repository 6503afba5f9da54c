// Making a replaced file last in a browser page: the lasting store is copied to IndexedDB.
#include "platform/saved_folder.h"

extern "C" void qd_lasting_store_sync();  // saves.js

namespace qd {

void FolderSaved(const std::string& /*dir*/) {
  qd_lasting_store_sync();
}

}  // namespace qd
