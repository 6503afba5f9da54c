// Reading and replacing a whole small text file, for SCORE.txt.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/file_fault.h"

namespace qd {

// The largest file ReadTextFile accepts; a valid SCORE.txt is under 1 KB.
constexpr size_t kMaxTextFileBytes = 64 * 1024;

// Whether the player may write what stands at path, whose mode is given. Every write bit off
// counts as write-protected also for the superuser, whom the system would let write anyway.
bool WritePermitted(const std::string& path, unsigned mode);

// Whether new files can be made in the folder dir (a folder with every write bit off counts as
// read-only also for the superuser).
bool FolderTakesSaves(const std::string& dir);

// The whole contents of the file, or nothing when it cannot be opened, read or closed, or is
// not a regular file of at most kMaxTextFileBytes. Never blocks (a FIFO is refused at once).
std::optional<std::string> ReadTextFile(const std::string& path);

// The path that symbolic links at path lead to (path itself when it is no link); nothing for
// a loop of links.
std::optional<std::string> ResolveLinks(const std::string& path);

// Replaces the file with text, or leaves it as it was, making its missing folders first (see
// MakeFoldersFor); on failure errno says why. A link at path is written through to its target
// and stays a link. The text goes to a new temporary file with a unique name in the target's
// directory (created exclusively, never through a link), is flushed to disk and then renamed
// over the target, keeping the target's permission bits. A target that is not a regular file,
// or whose write permission bits are all off (also for the superuser), is not replaced. On any
// failure the temporary file is removed, false is returned and fault (when given) names what the
// save met: the file write-protected, its folder taking no new file, the disk full.
bool ReplaceTextFile(const std::string& path, const std::string& text, FileFault* fault = nullptr);

// Makes the missing folders on the way to the file at path, each for the player alone (as the
// player's data folders are); true when the file's folder exists afterwards.
bool MakeFoldersFor(const std::string& path);

// What ReplaceTextFile draws its temporary names from, makes its temporary file with and
// writes with; tests replace them to make names collide, folders refuse new files and disks
// fill up. A name source gives six letters or digits.
struct SaveCalls {
  std::string (*tempName)();
  ssize_t (*write)(int fd, const void* bytes, size_t count);
  int (*open)(const char* path, int flags, mode_t mode);
};
// The calls in use; nullptr members mean the real ones (random names, the system's write).
SaveCalls& SaveCallsInUse();

// Removes temporary files of ReplaceTextFile for path that a crashed save left behind: only
// the player's own regular files with exactly that name pattern.
void RemoveLeftoverTemps(const std::string& path);

}  // namespace qd
