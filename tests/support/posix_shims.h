// setenv, unsetenv and mkdtemp for the tests where the C library lacks them (Windows).
#pragma once

#include <cstdlib>

#ifdef _WIN32
#include <direct.h>
#include <io.h>

#include <cstring>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name)) return 0;
  return _putenv_s(name, value);
}

inline int unsetenv(const char* name) {
  return _putenv_s(name, "");
}

// Makes a new folder from a pattern ending in XXXXXX; the pattern then holds its name.
inline char* mkdtemp(char* pattern) {
  if (_mktemp_s(pattern, std::strlen(pattern) + 1) != 0) return nullptr;
  return _mkdir(pattern) == 0 ? pattern : nullptr;
}
#endif
