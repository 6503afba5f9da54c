// The screenshot key: where the picture goes, its name, and that the PNG holds exactly the
// picture on screen; a folder that cannot be written costs one line on standard error.
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "scoped_env.h"
#include "sdl_test_support.h"

namespace qd::testing {
namespace {

struct FolderCase {
  const char* name;
  const char* picturesEnv;
  const char* home;
  std::string userDirs;
  std::string expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
  *os << c.name;
}

const FolderCase kFolderCases[] = {
    {"EnvironmentFirst", "/data/pics", "/home/ana", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
     "/data/pics/quillamar-dervosk/"},
    {"EnvironmentWithSlash", "/data/pics/", "/home/ana", "", "/data/pics/quillamar-dervosk/"},
    {"RelativeEnvironmentIgnored", "pics", "/home/ana", "",
     "/home/ana/Pictures/quillamar-dervosk/"},
    {"UserDirsUnderHome", nullptr, "/home/ana",
     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
     "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
     "/home/ana/Bilder/quillamar-dervosk/"},
    {"UserDirsAbsolute", nullptr, "/home/ana", "XDG_PICTURES_DIR=\"/srv/photos\"\r\n",
     "/srv/photos/quillamar-dervosk/"},
    {"UserDirsCommentedOut", nullptr, "/home/ana", "# XDG_PICTURES_DIR=\"/srv/photos\"\n",
     "/home/ana/Pictures/quillamar-dervosk/"},
    {"UserDirsUnquotedIgnored", nullptr, "/home/ana", "XDG_PICTURES_DIR=/srv/photos\n",
     "/home/ana/Pictures/quillamar-dervosk/"},
    {"NoHomeNoFolder", nullptr, nullptr, "", ""},
    {"NoHomeButUserDirsAbsolute", nullptr, nullptr, "XDG_PICTURES_DIR=\"/srv/photos\"\n",
     "/srv/photos/quillamar-dervosk/"},
};

class ScreenshotFolderCase : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ScreenshotFolderCase, PicksThePicturesFolder) {
  const FolderCase& c = GetParam();
  EXPECT_EQ(ScreenshotFolder(c.picturesEnv, c.home, c.userDirs), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, ScreenshotFolderCase, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenshotNameTest, DateTimeAndMillisecondsThenACounter) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 3;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  EXPECT_EQ(ScreenshotName(t, 42, 1), "quillamar-dervosk_2026-12-03_09-05-07.042.png");
  EXPECT_EQ(ScreenshotName(t, 42, 2), "quillamar-dervosk_2026-12-03_09-05-07.042-2.png");
}

class RecordingKeys : public EventSink {
 public:
  void KeyDown(int16_t keyCode, int16_t) override { keys.push_back(keyCode); }
  void PadButtonDown(int16_t keyCode, int16_t) override { keys.push_back(keyCode); }
  void MouseDown(int16_t, int16_t, float, float) override {}
  void CloseRequested() override {}
  std::vector<int16_t> keys;
};

class ScreenshotTest : public SdlPlatformTest {
 protected:
  void SetUp() override {
    SdlPlatformTest::SetUp();
    ASSERT_NE(platform->ddInit(0, 800, 600, 5), 0);
    platform->PumpEvents();
    platform->SetEventSink(&sink);
    PaletteEntry palette[256];
    DistinctPalette(palette);
    platform->ddSetPalette(0, platform->ddCreatePalette(palette));
    // Every index in a pattern that no row or column repeats.
    const PixelView back = platform->View(0);
    for (int32_t y = 0; y < back.height; ++y) {
      for (int32_t x = 0; x < back.width; ++x) {
        back.pixels[y * back.pitch + x] = static_cast<uint8_t>(x * 7 + y * 13 + x * y / 64);
      }
    }
    platform->ddFlip();
    std::string pattern = (std::filesystem::temp_directory_path() / "qd-shots-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    picturesDir.emplace("XDG_PICTURES_DIR", dir.c_str());
  }
  void TearDown() override {
    platform->Screenshots().Finish();
    picturesDir.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    SdlPlatformTest::TearDown();
  }
  // Delivers the key and waits for the screenshot it took to be saved.
  std::string Shoot(SDL_Keycode key) {
    PushKey(key, KMOD_NONE);
    platform->PumpEvents();
    platform->Screenshots().Finish();
    return platform->Screenshots().LastPath();
  }

  RecordingKeys sink;
  std::filesystem::path dir;
  std::optional<ScopedEnv> picturesDir;  // screenshots go to dir
};

// The PNG, decoded, is the back buffer seen through the game palette, pixel for pixel.
TEST_F(ScreenshotTest, F12SavesExactlyThePictureOnScreen) {
  const std::string path = Shoot(SDLK_F12);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(std::filesystem::path(path).parent_path(), dir / "quillamar-dervosk");
  EXPECT_TRUE(sink.keys.empty()) << "F12 is not a game key";

  SdlSurfacePtr png(IMG_Load(path.c_str()));
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->format->BitsPerPixel, 8) << "saved with the palette";
  SdlSurfacePtr rgb(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  ASSERT_EQ(rgb->w, 800);
  ASSERT_EQ(rgb->h, 600);
  const PixelView back = platform->View(0);
  const uint32_t(&argb)[256] = platform->Surfaces().Argb();
  int wrong = 0;
  for (int32_t y = 0; y < 600; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch);
    for (int32_t x = 0; x < 800; ++x) {
      wrong += row[x] != argb[back.pixels[y * back.pitch + x]] ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Print Screen does the same; every screenshot gets a file of its own; a held key's repeats
// take none.
TEST_F(ScreenshotTest, EachPressKeepsItsOwnFile) {
  std::set<std::string> paths;
  for (int i = 0; i < 4; ++i) paths.insert(Shoot(i % 2 ? SDLK_PRINTSCREEN : SDLK_F12));
  PushKey(SDLK_F12, KMOD_NONE, true);
  platform->PumpEvents();
  platform->Screenshots().Finish();
  EXPECT_EQ(paths.size(), 4u);
  EXPECT_EQ(paths.count(""), 0u);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "quillamar-dervosk")) {
    files += entry.path().extension() == ".png" ? 1 : 0;
  }
  EXPECT_EQ(files, 4);
  EXPECT_TRUE(sink.keys.empty());
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Shots on the same millisecond: a file already at the first name (an earlier shot, or
// anything else) stays as it is, and each new shot takes the next free name.
TEST_F(ScreenshotTest, AShotOnTheSameMomentTakesTheNextName) {
  platform->Screenshots().SetClock([] {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000123));
  });
  const std::string first = Shoot(SDLK_F12);
  ASSERT_FALSE(first.empty());
  std::ofstream(first, std::ios::binary | std::ios::trunc) << "an earlier shot";
  const std::string second = Shoot(SDLK_F12);
  const std::string third = Shoot(SDLK_PRINTSCREEN);
  platform->Screenshots().SetClock(nullptr);
  ASSERT_FALSE(second.empty());
  ASSERT_FALSE(third.empty());
  const std::string stem = first.substr(0, first.size() - 4);  // without ".png"
  EXPECT_EQ(second, stem + "-2.png");
  EXPECT_EQ(third, stem + "-3.png");
  EXPECT_EQ(Contents(first), "an earlier shot");
  EXPECT_EQ(Contents(second).substr(1, 3), "PNG");
}

// A folder that cannot be made: one line on standard error, and the game's keys still come.
TEST_F(ScreenshotTest, UnwritableFolderIsReportedAndPlayGoesOn) {
  const std::filesystem::path blocker = dir / "not-a-folder";
  std::ofstream(blocker) << "x";
  const ScopedEnv blocked("XDG_PICTURES_DIR", blocker.c_str());
  ::testing::internal::CaptureStderr();
  const std::string path = Shoot(SDLK_F12);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(path, "");
  EXPECT_NE(err.find("cannot save the screenshot"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  PushKey(SDLK_SPACE, KMOD_NONE);
  platform->PumpEvents();
  EXPECT_EQ(sink.keys, std::vector<int16_t>{kKeySpace});
}

}  // namespace
}  // namespace qd::testing
