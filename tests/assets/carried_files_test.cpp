// The carried files: found by name, waves by resource id, decoding and colour-table reading.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/assets/asset_test_support.h"

namespace qd {
namespace {

// Checks lookup by name, lookup of waves by id, and the two readers DecodePicture and
// ReadColorTable. The lookup tests use the carried data itself, while the reader tests mostly feed
// small images built in memory by TinyBmp, some of them damaged on purpose. A CarriedFile made
// here only points into a local vector or array, so that buffer has to outlive the call. Failure
// is expected as a null pointer with size 0 from the lookups and as false from the readers.
TEST(CarriedFiles, EveryNamedFileIsCarried) {
  const char* names[] = {
      "Form1.bmp",     "ImgOPENING.bmp", "ImgBACK.gif",     "ImgDERV.gif",     "ImgSUB.gif",
      "ImgQUIL.gif",   "ImgREVRS.gif",   "ImgSETT.gif",     "ImgSHEIS.gif",    "ImgT_RNK.gif",
      "ImgS_TIME.gif", "ImgL_TIME.gif",  "ImgSPEED.gif",    "ImgOVERH.gif",    "ImgCOM_S.gif",
      "ImgCOM_L.gif",  "ImgCOMENT.gif",  "ImgDemoPlay.gif", "ImgKEYBOARD.gif", "wave101.wav",
      "wave102.wav",   "wave103.wav",    "wave104.wav",     "wave105.wav",     "wave106.wav"};
  for (const char* name : names) {
    const CarriedFile f = FindCarried(name);
    EXPECT_NE(f.data, nullptr) << name;
    EXPECT_GT(f.size, 100u) << name;
  }
}

TEST(CarriedFiles, UnknownNamesFindNothing) {
  // Near misses show that the match is exact: no extension, other letter case, a trailing space,
  // and the number just past the last wave.
  for (const char* name : {"", "ImgBACK", "imgback.gif", "ImgBACK.gif ", "wave107.wav"}) {
    const CarriedFile f = FindCarried(name);
    EXPECT_EQ(f.data, nullptr) << '"' << name << '"';
    EXPECT_EQ(f.size, 0u) << '"' << name << '"';
  }
}

TEST(CarriedFiles, WaveResourcesAreTheWaveFiles) {
  for (int id = 101; id <= 106; ++id) {
    const WaveBytes w = WaveResource(id);
    const CarriedFile f = FindCarried("wave" + std::to_string(id) + ".wav");
    // Equal pointers, not just equal bytes: both lookups must lead to the same stored data.
    EXPECT_EQ(w.data, f.data) << id;
    EXPECT_EQ(w.size, f.size) << id;
    // Guards the memcmp below, which reads four bytes.
    ASSERT_GE(w.size, 4u);
    EXPECT_EQ(std::memcmp(w.data, "RIFF", 4), 0) << id;
  }
  // Besides the neighbours 100 and 107, this tries 1 and 6, which would succeed if ids were taken
  // as positions, and -101, which would succeed if the sign were dropped.
  for (int id : {0, 1, 6, 100, 107, -101}) {
    EXPECT_EQ(WaveResource(id).data, nullptr) << id;
    EXPECT_EQ(WaveResource(id).size, 0u) << id;
  }
}

// A minimal BMP of the given bit depth, for the rejection cases.
std::vector<uint8_t> TinyBmp(uint16_t bits) {
  const uint32_t tableBytes = bits == 8 ? 1024 : 0;
  // Bitmap rows are padded to a multiple of four bytes: two pixels take 2 bytes at 8 bits, padded
  // to 4, and 6 bytes at 24 bits, padded to 8.
  const uint32_t stride = ((2u * bits / 8) + 3u) & ~3u;
  // 54 is the 14-byte file header plus the 40-byte info header. At 8 bits the pixels start at 1078
  // and the file has 1086 bytes; at 24 bits these are 54 and 70.
  const uint32_t offset = 54 + tableBytes, size = offset + 2 * stride;
  std::vector<uint8_t> b(size, 0);
  // Writes the low n bytes of v, lowest first, as BMP fields are stored, whatever the byte order
  // of the machine.
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, size, 4);
  put(10, offset, 4);
  put(14, 40, 4);
  put(18, 2, 4);
  put(22, 2, 4);
  put(26, 1, 2);
  put(28, bits, 2);
  if (bits == 8) {
    put(46, 256, 4);
    put(54 + 4 * 7, 0x00112233u, 4);  // entry 7: blue 0x33, green 0x22, red 0x11
  }
  return b;
}

TEST(DecodePicture, RejectsWhatIsNotAnEightBitPicture) {
  const std::vector<uint8_t> rgb = TinyBmp(24);
  // The signature is whole but the data ends right after it, so a reader that looks only at the
  // first six bytes would wrongly accept it.
  const uint8_t junk[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  struct Case {
    const char* name;
    CarriedFile file;
  };
  const Case cases[] = {{"no data", CarriedFile{}},
                        {"24-bit bitmap", CarriedFile{rgb.data(), rgb.size()}},
                        {"truncated gif", CarriedFile{junk, sizeof junk}},
                        {"empty size", CarriedFile{junk, 0}}};
  for (const Case& c : cases) {
    Bitmap b;
    EXPECT_FALSE(DecodePicture(c.file, b)) << c.name;
  }
}

TEST(DecodePicture, ReadsAnEightBitBitmapWithItsColours) {
  const std::vector<uint8_t> bmp = TinyBmp(8);
  Bitmap b;
  ASSERT_TRUE(DecodePicture(CarriedFile{bmp.data(), bmp.size()}, b));
  EXPECT_EQ(b.width, 2);
  EXPECT_EQ(b.height, 2);
  EXPECT_EQ(b.colors[7].red, 0x11);
  EXPECT_EQ(b.colors[7].green, 0x22);
  EXPECT_EQ(b.colors[7].blue, 0x33);
}

TEST(ReadColorTable, TakesTheEntriesInBlueGreenRedOrder) {
  const std::vector<uint8_t> bmp = TinyBmp(8);
  uint8_t table[256][4];
  ASSERT_TRUE(ReadColorTable(CarriedFile{bmp.data(), bmp.size()}, table));
  // The table keeps the byte order of the file, whereas DecodePicture above sorts the same entry
  // into named red, green and blue fields.
  EXPECT_EQ(table[7][0], 0x33);
  EXPECT_EQ(table[7][1], 0x22);
  EXPECT_EQ(table[7][2], 0x11);
  EXPECT_EQ(table[7][3], 0x00);
}

TEST(ReadColorTable, RejectsBrokenBitmaps) {
  std::vector<uint8_t> rgb = TinyBmp(24);
  std::vector<uint8_t> cut = TinyBmp(8);
  // Leaves 100 bytes of table, 25 entries of 256, while the header still announces all of them.
  cut.resize(54 + 100);
  std::vector<uint8_t> notBmp = TinyBmp(8);
  notBmp[0] = 'X';
  const uint8_t gif[] = {'G', 'I', 'F', '8', '7', 'a'};
  struct Case {
    const char* name;
    CarriedFile file;
  };
  const Case cases[] = {{"no data", CarriedFile{}},
                        {"24-bit", CarriedFile{rgb.data(), rgb.size()}},
                        {"table cut short", CarriedFile{cut.data(), cut.size()}},
                        {"not a bitmap", CarriedFile{notBmp.data(), notBmp.size()}},
                        {"a gif", CarriedFile{gif, sizeof gif}}};
  for (const Case& c : cases) {
    uint8_t table[256][4];
    EXPECT_FALSE(ReadColorTable(c.file, table)) << c.name;
  }
}

}  // namespace
}  // namespace qd
