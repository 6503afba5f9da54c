// Making a replaced file last on POSIX systems: the folder is flushed to disk.
#include <fcntl.h>
#include <unistd.h>

#include "platform/saved_folder.h"

namespace qd {

void FolderSaved(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace qd
