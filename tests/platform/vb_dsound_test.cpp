// The sound helper module on the recording fake: the device's life, the warning without a
// device, and sounds from files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vb_dsound.h"
#include "shell/warnings.h"
#include "tests/support/fake_platform.h"

namespace qd::testing {
namespace {

// The fixture binds a recording fake to a fresh game state, and the tests call the sound functions
// through the resulting context. The fake writes down platform calls and warning boxes as text, so
// a test compares these lists with what it expects, including what must not have been called. The
// state's SoundDevice links the steps: InitSound fills it, and the create and terminate calls
// carry it as their device.
class VbDSoundTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so fake and s must stay above c.
  VbDSoundTest() : c(fake.Bind(s)) {}
  FakePlatform fake;
  GameState s;
  Context c;
  // The size is what the tests look for: it comes back as the 44 in the recorded create calls.
  const std::vector<uint8_t> wave = std::vector<uint8_t>(44, 7);
};

TEST_F(VbDSoundTest, WithADeviceSoundsAreMadeOnItAndItIsReleasedOnce) {
  InitSound(c, 1234);
  ASSERT_NE(s.SoundDevice, 0);
  EXPECT_TRUE(fake.warnings.empty());
  const int32_t sound = CreateResSound(c, WaveBytes{wave.data(), wave.size()}, 3);
  EXPECT_NE(sound, 0);
  TermSound(c);
  // Read after TermSound on purpose or not, this needs the handle to stay in the state; a
  // TermSound that cleared it would make the expected texts name device 0.
  const std::string device = std::to_string(s.SoundDevice);
  // The whole list is compared, so a second dsTerminate or a call in another order fails as well.
  EXPECT_EQ(fake.calls,
            (std::vector<std::string>{"dsInitialize 1234", "dsCreateResDSB " + device + " 44 3",
                                      "dsTerminate " + device}));
}

TEST_F(VbDSoundTest, WithoutADeviceOneWarningAndTheGameGoesOn) {
  fake.soundDeviceAvailable = false;
  InitSound(c, 1);
  EXPECT_EQ(s.SoundDevice, 0);
  EXPECT_EQ(fake.warnings,
            (std::vector<std::string>{std::string(kSoundCaption) + "|" + kWarnNoSoundDevice}));
  // The sounds are still asked for, on device 0, and their 0 handles come back as they are.
  EXPECT_EQ(CreateResSound(c, WaveBytes{wave.data(), wave.size()}, 1), 0);
  EXPECT_EQ(fake.CallsStartingWith("dsCreateResDSB"),
            (std::vector<std::string>{"dsCreateResDSB 0 44 1"}));
  // With device 0 there is nothing to release, and neither the failed sound nor the shutdown may
  // add a second warning.
  TermSound(c);
  EXPECT_TRUE(fake.CallsStartingWith("dsTerminate").empty());
  EXPECT_EQ(fake.warnings.size(), 1u);
}

TEST_F(VbDSoundTest, SoundMessageUsesTheHelpersCaption) {
  SoundMessage(c, "something");
  EXPECT_EQ(fake.warnings, (std::vector<std::string>{"VbDSnd.Dll|something"}));
}

// The process id in the name keeps test processes running side by side off each other's files. The
// stream closes on return, so the bytes are written out before the caller uses the path.
std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = ::testing::TempDir() + name + std::to_string(getpid());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST_F(VbDSoundTest, FileSounds) {
  const std::string wavePath = WriteFile("qd-wave-", wave);
  const std::string emptyPath = WriteFile("qd-empty-", {});
  const std::string folder = ::testing::TempDir() + "qd-folder-" + std::to_string(getpid());
  std::filesystem::create_directory(folder);
  // A file without read permission; root, and Windows, where the mode only marks a file
  // read-only, still read it.
  const std::string unreadable = WriteFile("qd-unreadable-", wave);
  chmod(unreadable.c_str(), 0);
  // Asking the system instead of checking for root covers each platform's rules; the answer picks
  // between a sound and a warning in the last row.
  const bool rootReadsAnything = access(unreadable.c_str(), R_OK) == 0;

  // A missing file is silent, while a path that exists but yields no bytes brings a warning.
  const struct {
    const char* name;
    bool device;
    std::string path;
    bool sound;    // a handle comes back
    bool warning;  // a warning box was shown
  } cases[] = {
      {"NoDevice", false, wavePath, false, false},
      {"MissingFile", true, wavePath + ".missing", false, false},
      {"WholeFileRead", true, wavePath, true, false},
      {"EmptyFile", true, emptyPath, false, true},
      {"Folder", true, folder, false, true},
      {"Unreadable", true, unreadable, rootReadsAnything, !rootReadsAnything},
  };
  for (const auto& k : cases) {
    FakePlatform f;
    f.soundDeviceAvailable = k.device;
    GameState st;
    Context ctx = f.Bind(st);
    // The handle is set directly, without InitSound, so the expected call can name device 9.
    st.SoundDevice = k.device ? 9 : 0;
    const int32_t sound = CreateFileSound(ctx, k.path, 4);
    EXPECT_EQ(sound != 0, k.sound) << k.name;
    EXPECT_EQ(f.warnings.size(), k.warning ? 1u : 0u) << k.name;
    if (k.warning) {
      EXPECT_EQ(f.warnings[0].rfind("VbDSnd.Dll|", 0), 0u) << k.name;
    }
    if (k.sound) {
      EXPECT_EQ(f.CallsStartingWith("dsCreateDSB"),
                (std::vector<std::string>{"dsCreateDSB 9 44 4"}))
          << k.name;
    } else {
      // Unlike CreateResSound, which still asks on device 0, a file sound without a device makes
      // no create call.
      EXPECT_TRUE(f.CallsStartingWith("dsCreateDSB").empty()) << k.name;
    }
  }
  std::remove(wavePath.c_str());
  std::remove(emptyPath.c_str());
  chmod(unreadable.c_str(), 0600);  // Windows removes no read-only file
  std::remove(unreadable.c_str());
  std::filesystem::remove(folder);
}

}  // namespace
}  // namespace qd::testing
