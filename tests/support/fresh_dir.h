// A new folder of a test's own, named at random.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qd::testing {

// Makes a new folder from pattern, whose last six characters (XXXXXX) become random letters and
// digits, and returns its path; throws std::runtime_error when none can be made. The C
// library's mkdtemp names its folders from the clock, which under node ticks once a
// millisecond: folders asked for within one (a test's two folders, two test programs at once)
// got the same name on every try, until mkdtemp gave up.
inline std::string MakeFreshDir(std::string pattern) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::random_device random;
  const size_t at = pattern.size() < 6 ? 0 : pattern.size() - 6;
  std::error_code error;
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (size_t i = at; i < pattern.size(); ++i)
      pattern[i] = kChars[random() % (sizeof kChars - 1)];
    if (std::filesystem::create_directory(pattern, error)) {
      // Only the test's own user may look in, as with mkdtemp.
      std::filesystem::permissions(pattern, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, error);
      return pattern;
    }
    if (error) break;  // not a name taken, but a folder that cannot be made at all
  }
  throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                           (error ? error.message() : "every name tried was taken"));
}

}  // namespace qd::testing
