// Reading and atomically replacing a whole text file with Windows calls (UTF-8 names).
#include "besttimes/score_store.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/windows/save_faults.h"
#include "platform/windows/wide.h"

namespace qd {

namespace {

constexpr int kTempAttempts = 100;
constexpr size_t kTempSuffixLength = 6;
constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

// The directory part of path with its trailing separator, "" when there is none.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

DWORD AttributesOf(const std::string& path) {
  return GetFileAttributesW(Widen(path).c_str());
}

// The prefix of the safe save's temporary files for a target: ".SCORE.txt." and six letters.
std::string TempPrefix(const std::string& target) {
  return "." + NameOf(target) + ".";
}

// Six letters or digits, different on every call (CREATE_NEW keeps two from meeting anyway).
std::string RandomSuffix() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static unsigned counter = 0;
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  unsigned long long mix = static_cast<unsigned long long>(now.QuadPart) ^
                           (static_cast<unsigned long long>(GetCurrentProcessId()) << 20) ^
                           (static_cast<unsigned long long>(++counter) << 40);
  std::string suffix;
  for (size_t i = 0; i < kTempSuffixLength; ++i) {
    mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
    suffix += kChars[(mix >> 56) % (sizeof kChars - 1)];
  }
  return suffix;
}

// Creates a new temporary file next to target, never an existing one.
HANDLE CreateTemp(const std::string& target, std::string& tempPath) {
  const std::string base = DirectoryOf(target) + TempPrefix(target);
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    const SaveCalls& calls = SaveCallsInUse();
    tempPath = base + (calls.tempName ? calls.tempName() : RandomSuffix());
    HANDLE file = CreateFileW(Widen(tempPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    if (GetLastError() != ERROR_FILE_EXISTS) return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    DWORD wrote = 0;
    if (!WriteFile(file, text.data() + done, static_cast<DWORD>(text.size() - done), &wrote,
                   nullptr) ||
        wrote == 0)
      return false;
    done += wrote;
  }
  return true;
}

// The C library's name for the last Windows error, for the callers that report errno.
void SetErrnoFromLastError() {
  switch (GetLastError()) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
      errno = EACCES;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    default:
      errno = EIO;
  }
}

}  // namespace

FileFault FileFaultFromWindowsError(unsigned long error, bool atFolder) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
      return atFolder ? FileFault::kReadOnlyFolder : FileFault::kReadOnlyFile;
    case ERROR_WRITE_PROTECT:  // a write-protected medium: nothing on it takes a new file
      return FileFault::kReadOnlyFolder;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FileFault::kDiskFull;
    default:  // a file held open by another program among them: it is not read-only
      return FileFault::kUnknown;
  }
}

SaveCalls& SaveCallsInUse() {
  // The write and open seams are the POSIX descriptor's; saves here go through the file's
  // handle.
  static SaveCalls calls{nullptr, nullptr, nullptr};
  return calls;
}

bool MakeFoldersFor(const std::string& path) {
  const std::string dir = DirectoryOf(path);
  if (dir.empty()) return true;
  // Each folder on the way, from the outermost; the ones that exist already stay as they are.
  DWORD madeError = ERROR_SUCCESS;  // why a folder could not be made: rights, a full disk
  for (size_t at = dir.find_first_of("/\\", 1); at != std::string::npos;
       at = dir.find_first_of("/\\", at + 1)) {
    const std::string part = dir.substr(0, at);
    if (part.empty() || part.back() == ':') continue;  // a drive, not a folder
    if (!CreateDirectoryW(Widen(part).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      madeError = GetLastError();
  }
  const DWORD attributes = AttributesOf(dir);
  if (attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  if (madeError != ERROR_SUCCESS) SetLastError(madeError);
  return false;
}

bool WritePermitted(const std::string& path, unsigned mode) {
  // The mode's owner write bit stands for the read-only attribute on this system.
  if ((mode & 0222) == 0) return false;
  const DWORD attributes = AttributesOf(path);
  return attributes != kNoAttributes && !(attributes & FILE_ATTRIBUTE_READONLY);
}

bool FolderTakesSaves(const std::string& dir) {
  const DWORD attributes = AttributesOf(dir.empty() ? "." : dir);
  if (attributes == kNoAttributes || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  // A folder's read-only attribute says nothing about its files; only making one tells
  // (Program Files refuses it to a player without administrator rights).
  const bool separated = dir.empty() || dir.back() == '/' || dir.back() == '\\';
  std::string probe;
  HANDLE file = CreateTemp(dir + (separated ? "" : "\\") + "probe", probe);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  DeleteFileW(Widen(probe).c_str());
  return true;
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  // Only a small file on disk: a device or a pipe is refused at once.
  LARGE_INTEGER size{};
  bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) != 0 &&
            size.QuadPart <= static_cast<LONGLONG>(kMaxTextFileBytes);
  std::string text;
  char buffer[4096];
  while (ok) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) ok = false;
    if (!ok || got == 0) break;
    text.append(buffer, got);
    if (text.size() > kMaxTextFileBytes) ok = false;  // it grew while being read
  }
  if (!CloseHandle(file)) ok = false;
  if (!ok) return std::nullopt;
  return text;
}

std::optional<std::string> ResolveLinks(const std::string& path) {
  // Links are rare on Windows and need rights to make; the file is replaced where it stands.
  return path;
}

void RemoveLeftoverTemps(const std::string& path) {
  const std::string dir = DirectoryOf(path);
  const std::string prefix = TempPrefix(path);
  WIN32_FIND_DATAW found{};
  HANDLE listing = FindFirstFileW(Widen(dir + prefix + "*").c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = Narrow(found.cFileName);
    if (name.size() != prefix.size() + kTempSuffixLength || name.compare(0, prefix.size(), prefix))
      continue;
    if (!std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; }))
      continue;
    // Only plain files: never a folder or a link.
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
      continue;
    DeleteFileW(Widen(dir + name).c_str());
  } while (FindNextFileW(listing, &found));
  FindClose(listing);
}

// Writing SCORE.txt in place could leave it empty or cut short after a failed save, and the
// next start would refuse it; the new text replaces the old file only once it is whole on
// disk.
bool ReplaceTextFile(const std::string& path, const std::string& text, FileFault* fault) {
  // Every failure says what it met, at the file or at its folder, and sets errno to match.
  const auto failWithLastError = [fault](bool atFolder) {
    const DWORD error = GetLastError();
    if (fault) *fault = FileFaultFromWindowsError(error, atFolder);
    SetErrnoFromLastError();
    return false;
  };
  if (!MakeFoldersFor(path)) return failWithLastError(true);
  const DWORD old = AttributesOf(path);
  const bool exists = old != kNoAttributes;
  if (exists && (old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE |
                        FILE_ATTRIBUTE_REPARSE_POINT))) {
    if (fault) {
      const bool onlyReadOnly = (old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE |
                                        FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
      *fault = onlyReadOnly ? FileFault::kReadOnlyFile : FileFault::kUnknown;
    }
    errno = EACCES;
    return false;
  }

  std::string temp;
  HANDLE file = CreateTemp(path, temp);
  if (file == INVALID_HANDLE_VALUE) return failWithLastError(true);
  bool ok = WriteAll(file, text) && FlushFileBuffers(file) != 0;
  if (!CloseHandle(file)) ok = false;
  bool atFolder = false;
  // The rename replaces the old file in one step, and returns only once it is on disk.
  if (ok) {
    ok = MoveFileExW(Widen(temp).c_str(), Widen(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    atFolder = !ok;  // replacing the name is the folder's business
  }
  if (!ok) {
    const DWORD error = GetLastError();
    DeleteFileW(Widen(temp).c_str());
    SetLastError(error);
    return failWithLastError(atFolder);
  }
  // The new file keeps the old one's other attributes (hidden, archive...).
  if (exists && old != FILE_ATTRIBUTE_NORMAL) SetFileAttributesW(Widen(path).c_str(), old);
  return true;
}

}  // namespace qd
