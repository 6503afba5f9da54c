// Small services of the operating system, one implementation per system (posix/, windows/).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace qd {

// Whether anything (a file, a folder, ...) stands at path; a failed test counts as none.
bool FileExists(const std::string& path);

// The whole file into bytes; false with the reason when it cannot be read or is empty.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Makes a new empty file at path, never an existing one. On failure, exists says whether
// something already stood there and error gives the reason.
bool CreateNewFile(const std::string& path, bool& exists, std::string& error);

// The local time of seconds since the epoch.
std::tm LocalTime(std::time_t seconds);

// Lets the calling thread yield the processor to the others when it is busy.
void LowerThreadPriority();

// Sets the environment variable unless it is set already (the player's choice stays).
void SetEnvironmentDefault(const char* name, const char* value);

// Whether the machine shows a graphics device to programs (none: software drawing only).
bool HasGraphicsDevice();

// The name of the player's own folder of the game (for its best times).
const char* UserFolderName();

}  // namespace qd
