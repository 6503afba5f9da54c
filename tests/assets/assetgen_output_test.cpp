// A fresh run of the asset generator writes exactly the files that are carried in assets/;
// its contact sheet makes its folder and says why when it cannot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the asset generator as a separate process and judges it by its exit status and by what it
// leaves on disk or writes to stderr. Each test builds a scratch path from the process id, clears
// leftovers there, runs the command, reads the results back through ReadAll and removes the
// folder. ReadAll gives an empty vector for a file that cannot be opened, so a missing file and an
// empty one look the same to the tests.
std::vector<char> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AssetGenerator, FreshRunMatchesTheCommittedAssets) {
  const fs::path out = fs::temp_directory_path() / ("qd_assetgen_" + std::to_string(::getpid()));
  // The system can hand out a process id again, so files of an earlier run may still lie here;
  // left in place, they could pass for fresh output.
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string command = std::string(QD_ASSETGEN) + " " + out.string();
  // A failed run ends the test here, before the loop reports every name in the list as missing.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const char* names[] = {
      "Form1.bmp", "ImgOPENING.bmp", "ImgBACK.gif", "ImgDERV.gif", "ImgSUB.gif", "ImgQUIL.gif",
      "ImgREVRS.gif", "ImgSETT.gif", "ImgSHEIS.gif", "ImgT_RNK.gif", "ImgS_TIME.gif",
      "ImgL_TIME.gif", "ImgSPEED.gif", "ImgOVERH.gif", "ImgCOM_S.gif", "ImgCOM_L.gif",
      "ImgCOMENT.gif", "ImgDemoPlay.gif", "ImgKEYBOARD.gif", "ImgGHOST.gif", "ImgNOTICE.gif",
      "wave101.wav", "wave102.wav", "wave103.wav", "wave104.wav", "wave105.wav", "wave106.wav",
      // The warning windows' pictures (carried) and the desktop icons (installed).
      "WarnSmallScreen.gif", "WarnDisplayInit.gif", "WarnSoundTrouble.gif", "WarnScoreInit.gif",
      "WarnScoreRead.gif", "WarnScoreInvalid.gif", "WarnScoreSave.gif", "WarnNoSoundDevice.gif",
      "WarnSmallScreenEn.gif", "WarnDisplayInitEn.gif", "WarnSoundTroubleEn.gif",
      "WarnScoreInitEn.gif", "WarnScoreReadEn.gif", "WarnScoreInvalidEn.gif", "WarnScoreSaveEn.gif",
      "WarnNoSoundDeviceEn.gif", "ImgOPENINGEn.gif",
      // The English lines that name what a failed save met.
      "WarnScoreInitFolderEn.gif", "WarnScoreInitDiskEn.gif", "WarnScoreSaveFileEn.gif",
      "WarnScoreSaveFolderEn.gif", "WarnScoreSaveDiskEn.gif", "icons/16.png", "icons/32.png",
      "icons/48.png", "icons/64.png", "icons/128.png", "icons/256.png", "icons/192.png",
      "icons/512.png", "icons/quillamar-dervosk.ico"};
  for (const char* name : names) {
    const std::vector<char> fresh = ReadAll(out / name);
    // This check must stand beside the comparison: if a file were missing on both sides, two empty
    // vectors would compare equal.
    EXPECT_FALSE(fresh.empty()) << name << " was not written";
    EXPECT_TRUE(fresh == ReadAll(fs::path(QD_ASSET_DIR) / name))
        << name << " differs from assets/ (regenerate with: assetgen assets)";
  }
  fs::remove_all(out);
}

TEST(AssetGenerator, PreviewMakesAMissingFolder) {
  const fs::path base =
      fs::temp_directory_path() / ("qd_preview_missing_" + std::to_string(::getpid()));
  fs::remove_all(base);
  // Neither "nested" nor its parent exists at this point, so the generator has to create three
  // levels of folders, not just the last.
  const fs::path out = base / "nested" / "sheet";
  const std::string command = std::string(QD_ASSETGEN) + " --preview " + out.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name :
       {"opening.png", "title.png", "ride_20.png", "goal_keyboard.png", "demo_end.png"}) {
    EXPECT_FALSE(ReadAll(out / name).empty()) << name << " was not written";
  }
  fs::remove_all(base);
}

TEST(AssetGenerator, PreviewThatCannotMakeItsFolderSaysWhy) {
  const fs::path base =
      fs::temp_directory_path() / ("qd_preview_blocked_" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  // The temporary stream is closed at the end of this statement, so the file is on disk before the
  // command starts.
  std::ofstream(base / "a_file") << "not a folder";
  const fs::path errors = base / "stderr.txt";
  // A folder cannot be made below a regular file, whatever rights the user has, so the failure is
  // certain. The shell sends stderr to a file next to the blocker, where the test can read the
  // message.
  const std::string command = std::string(QD_ASSETGEN) + " --preview " +
                              (base / "a_file" / "sheet").string() + " 2> " + errors.string();
  EXPECT_NE(std::system(command.c_str()), 0) << command;
  const std::vector<char> text = ReadAll(errors);
  EXPECT_NE(std::string(text.begin(), text.end()).find("assetgen: cannot create"),
            std::string::npos);
  fs::remove_all(base);
}

}  // namespace
