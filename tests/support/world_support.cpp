// Helpers the test worlds share: fresh temporary folders, whole-file reads, call-log text.
#include "tests/support/world_support.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/posix_shims.h"

namespace qd::testing {

std::string MakeTempDir(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "_XXXXXX";
  const char* made = mkdtemp(pattern.data());
  return made ? std::string(made) + "/" : std::string("/tmp/");
}

void RemoveDirTree(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string CallText(const std::string& name, std::initializer_list<long long> values) {
  std::ostringstream out;
  out << name;
  for (long long v : values) out << ' ' << v;
  return out.str();
}

int IndexOfCall(const std::vector<std::string>& calls, const std::string& call, int from) {
  for (int i = from; i < static_cast<int>(calls.size()); ++i) {
    if (calls[i] == call) return i;
  }
  return -1;
}

}  // namespace qd::testing
