// Screenshots: where they go, their names, and the save on a worker thread.
#include "platform/sdl/sdl_screenshot.h"

#include <SDL_image.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/system.h"

namespace qd {
namespace {

constexpr const char* kSubfolder = "quillamar-dervosk/";
constexpr int kMaxSameName = 100;

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs text ("$HOME/Pictures" or an absolute
// path, in double quotes), "" when the text names none that can be used.
std::string PicturesDirFromUserDirs(const std::string& text, const std::string& home) {
  std::istringstream lines(text);
  std::string line;
  std::string found;
  while (std::getline(lines, line)) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    }
    if (!value.empty() && value.front() == '/') found = value;  // the last one counts
  }
  return found;
}

}  // namespace

std::string ScreenshotFolder(const char* picturesDirEnv, const char* home,
                             const std::string& userDirsText) {
  if (picturesDirEnv && picturesDirEnv[0] == '/') return WithSlash(picturesDirEnv) + kSubfolder;
  const std::string homeDir = home ? home : "";
  const std::string named = PicturesDirFromUserDirs(userDirsText, homeDir);
  if (!named.empty()) return WithSlash(named) + kSubfolder;
  if (homeDir.empty() || homeDir.front() != '/') return "";
  return WithSlash(homeDir) + "Pictures/" + kSubfolder;
}

std::string ReadUserDirs(const char* configHome, const char* home) {
  std::string path;
  if (configHome && configHome[0] == '/') {
    path = WithSlash(configHome) + "user-dirs.dirs";
  } else if (home && home[0] == '/') {
    path = WithSlash(home) + ".config/user-dirs.dirs";
  } else {
    return "";
  }
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ScreenshotName(const std::tm& local, int32_t millis, int n) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  char name[128];
  if (n > 1) {
    std::snprintf(name, sizeof name, "quillamar-dervosk_%s.%03d-%d.png", stamp,
                  static_cast<int>(millis), n);
  } else {
    std::snprintf(name, sizeof name, "quillamar-dervosk_%s.%03d.png", stamp,
                  static_cast<int>(millis));
  }
  return name;
}

ScreenshotSaver::ScreenshotSaver() {
  // Loaded now rather than at the first screenshot, which must not wait for it; and not on
  // the worker, as SDL_image's start is not thread-safe.
  IMG_Init(IMG_INIT_PNG);
}

ScreenshotSaver::~ScreenshotSaver() {
  Finish();
}

void ScreenshotSaver::Finish() {
  if (worker_.joinable()) worker_.join();
}

bool ScreenshotSaver::Take(PixelView picture, const uint32_t (&argb)[256]) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return false;
  if (busy_.load()) {
    std::fprintf(stderr, "quillamar-dervosk: still saving the last screenshot; not taken\n");
    return false;
  }
  Finish();  // the last save has ended; its thread only needs joining
  if (!copy_ || copy_->w != picture.width || copy_->h != picture.height) {
    copy_.reset(SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 8,
                                               SDL_PIXELFORMAT_INDEX8));
    if (!copy_) {
      std::fprintf(stderr, "quillamar-dervosk: cannot take a screenshot: %s\n", SDL_GetError());
      return false;
    }
  }
  for (int32_t y = 0; y < picture.height; ++y) {
    std::memcpy(static_cast<uint8_t*>(copy_->pixels) + y * copy_->pitch,
                picture.pixels + y * picture.pitch, static_cast<size_t>(picture.width));
  }
  SDL_Color colors[256];
  for (int i = 0; i < 256; ++i) {
    colors[i] = SDL_Color{static_cast<Uint8>(argb[i] >> 16), static_cast<Uint8>(argb[i] >> 8),
                          static_cast<Uint8>(argb[i]), 255};
  }
  SDL_SetPaletteColors(copy_->format->palette, colors, 0, 256);

  const auto now = now_ ? now_() : std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const std::tm local = LocalTime(seconds);
  const auto millis = static_cast<int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  busy_.store(true);
  try {
    worker_ = std::thread([this, local, millis] { Save(local, millis); });
  } catch (const std::system_error&) {
    // No thread to be had (a browser page has only its own): saved here, the step waits.
    Save(local, millis);
  }
  return true;
}

void ScreenshotSaver::Save(std::tm local, int32_t millis) {
  // The ride's thread comes first when the processor is busy.
  LowerThreadPriority();
  lastPath_.clear();
  std::string error;
  const std::string folder = UserPicturesFolder(error);
  std::string path;
  std::error_code ec;
  if (folder.empty()) {
    // error says why
  } else if (std::filesystem::create_directories(std::filesystem::u8path(folder), ec), ec) {
    error = folder + ": " + ec.message();
  } else {
    // The name is reserved by creating the file, so two screenshots never share one.
    for (int n = 1; n <= kMaxSameName && path.empty() && error.empty(); ++n) {
      const std::string candidate = folder + ScreenshotName(local, millis, n);
      bool exists = false;
      std::string reason;
      if (CreateNewFile(candidate, exists, reason)) {
        path = candidate;
      } else if (!exists) {
        error = candidate + ": " + reason;
      }
    }
    if (path.empty() && error.empty()) error = folder + ": too many screenshots of that moment";
  }
  if (!path.empty() && IMG_SavePNG(copy_.get(), path.c_str()) != 0) {
    error = path + ": " + SDL_GetError();
    std::filesystem::remove(std::filesystem::u8path(path), ec);
    path.clear();
  }
  if (path.empty()) {
    std::fprintf(stderr, "quillamar-dervosk: cannot save the screenshot: %s\n", error.c_str());
  } else {
    std::printf("quillamar-dervosk: screenshot saved to %s\n", path.c_str());
    std::fflush(stdout);
  }
  lastPath_ = path;
  busy_.store(false);
}

}  // namespace qd
