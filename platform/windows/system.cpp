// Small services of the operating system on Windows (wide calls, UTF-8 names).
#include "platform/system.h"

#include <windows.h>

#include <cstdlib>

#include "platform/windows/wide.h"

namespace qd {

// Wraps Windows file, time, thread and environment calls for callers that use UTF-8 paths and
// names, widening each string just before the call. The file functions return false on failure and
// leave a readable message in error. Nothing is shared between the functions, so they need no
// order of calls.
bool FileExists(const std::string& path) {
  return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  // Opening a directory this way would fail with a misleading access error, so it is caught first.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = "Is a directory";
    return false;
  }
  HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = WindowsErrorText(GetLastError());
    return false;
  }
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) != 0;
  if (!ok) {
    error = WindowsErrorText(GetLastError());
  } else if (size.QuadPart <= 0 || size.QuadPart > 0x7fffffff) {
    // An empty file is an error too; the upper bound keeps the sizes passed to ReadFile within a
    // DWORD.
    error = "Input past end of file";
    ok = false;
  }
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    // ReadFile may deliver less than asked, so reading resumes at done; zero bytes means the file
    // ended before its measured size.
    while (ok && done < bytes.size()) {
      DWORD got = 0;
      if (!ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got,
                    nullptr)) {
        error = WindowsErrorText(GetLastError());
        ok = false;
      } else if (got == 0) {
        error = "Input past end of file";
        ok = false;
      }
      done += got;
    }
  }
  CloseHandle(file);
  return ok;
}

bool CreateNewFile(const std::string& path, bool& exists, std::string& error) {
  HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Saved at once, because later calls may overwrite the thread's last error.
    const DWORD code = GetLastError();
    exists = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
    error = WindowsErrorText(code);
    return false;
  }
  exists = false;
  CloseHandle(file);
  return true;
}

std::tm LocalTime(std::time_t seconds) {
  std::tm local{};
  localtime_s(&local, &seconds);
  return local;
}

void LowerThreadPriority() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

void SetEnvironmentDefault(const char* name, const char* value) {
  const std::wstring wideName = Widen(name);
  // With no buffer the call returns the size needed, terminator included, so a variable set to
  // empty text also counts as set.
  if (GetEnvironmentVariableW(wideName.c_str(), nullptr, 0) > 0) return;
  SetEnvironmentVariableW(wideName.c_str(), Widen(value).c_str());
  // The C runtime keeps its own copy of the environment, which getenv reads.
  _wputenv_s(wideName.c_str(), Widen(value).c_str());
}

bool HasGraphicsDevice() {
  // Every Windows desktop has a display driver; without one SDL's own start fails.
  return true;
}

const char* UserFolderName() {
  return "Quillamar Dervosk";
}

}  // namespace qd
