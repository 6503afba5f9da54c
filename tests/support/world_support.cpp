// Helpers the test worlds share: fresh temporary folders, whole-file reads, call-log text,
// frames as BMP files.
#include "tests/support/world_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/fresh_dir.h"

namespace qd::testing {

std::string MakeTempDir(const std::string& prefix) {
  // A test given /tmp itself instead, should no folder be made, would save into it,
  // write-protect it and at its end remove everything in it: MakeFreshDir throws then.
  return MakeFreshDir("/tmp/" + prefix + "_XXXXXX") + "/";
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

void SetWriteProtected(const std::string& path, bool protect) {
  namespace fs = std::filesystem;
  constexpr fs::perms kWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // Protecting clears the write bits of owner, group and others, but lifting it restores only the
  // owner's: mode 0664 becomes 0444, then 0644. This overload throws if the change fails.
  fs::permissions(path, protect ? kWrite : fs::perms::owner_write,
                  protect ? fs::perm_options::remove : fs::perm_options::add);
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

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  // Low half first, and Put16 sends the low byte first, so 800 goes out as 20 03 00 00.
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const std::vector<uint8_t>& frame, const PaletteEntry* palette) {
  // Pixels start at byte 14 + 40 + 1024 = 1078. The width is a multiple of 4, so rows need no
  // padding.
  constexpr uint32_t kW = 800, kH = 600, kHeader = 14 + 40 + 256 * 4;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, kHeader + kW * kH);
  Put32(out, 0);
  Put32(out, kHeader);
  Put32(out, 40);
  Put32(out, kW);
  Put32(out, kH);
  Put16(out, 1);
  Put16(out, 8);
  for (uint32_t v : {0u, kW * kH, 2835u, 2835u, 256u, 0u}) Put32(out, v);
  for (int i = 0; i < 256; ++i) {
    out.insert(out.end(), {palette[i].blue, palette[i].green, palette[i].red, 0});
  }
  // The frame must hold 480000 bytes; row 599, from byte 479200, goes out first.
  for (int row = kH - 1; row >= 0; --row) {
    out.insert(out.end(), frame.begin() + row * kW, frame.begin() + (row + 1) * kW);
  }
  return out;
}

}  // namespace qd::testing
