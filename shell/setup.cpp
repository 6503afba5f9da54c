// The main form's first activation: display, sounds, speed class, surfaces, first title.
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "assets/assets.h"
#include "besttimes/best_times.h"
#include "platform/vb_dsound.h"
#include "ride/ghost.h"
#include "ride/ghost_art.h"
#include "scenes/scenes.h"
#include "scenes/title_cue.h"
#include "shell/notice_art.h"
#include "shell/opening_art.h"
#include "shell/program_end.h"
#include "shell/setup_tables.h"
#include "shell/shell.h"
#include "shell/speed_model.h"
#include "shell/warnings.h"

namespace qd {

namespace {

constexpr int32_t kMainWindow = 1;

// The decoded pictures of the picture form; they exist only while the surfaces are made.
using PictureForm = std::vector<Bitmap>;

int32_t RoundToWhole(double v) {
  return static_cast<int32_t>(std::nearbyint(v));  // halves to even
}

// The colour table of the main form's picture, as the game palette.
void ReadGamePalette(GameState& s, MainForm& form) {
  ReadColorTable(FindCarried("Form1.bmp"), form.ColorTable);
  for (int i = 0; i < 256; ++i) {
    s.GamePalette[i].red = form.ColorTable[i][2];
    s.GamePalette[i].green = form.ColorTable[i][1];
    s.GamePalette[i].blue = form.ColorTable[i][0];
    s.GamePalette[i].flags = form.ColorTable[i][3];
  }
}

void StartDisplay(Context& c) {
  if (c.dd.ddInit(kMainWindow, 800, 600, 5) == 0) {
    c.host.WarningBox(kWarnDisplayInit, kGameCaption, FileFault::kUnknown);
    throw ProgramEnd{1};
  }
  c.host.PumpEvents();
  c.s.PaletteHandle = c.dd.ddCreatePalette(c.s.GamePalette);
  c.dd.ddSetPalette(0, c.s.PaletteHandle);
}

void ShowOpening(Context& c) {
  GameState& s = c.s;
  Bitmap opening;
  // The request to wait stands alone for a player who reads Japanese, and has its English
  // line under it for everyone else, as the warnings do.
  const bool english = !c.host.ReadsJapanese();
  DecodePicture(FindCarried(english ? kOpeningEnglishFile : kOpeningFile), opening);
  s.SurfOPENING = c.dd.CreateSurfaceTakingBitmap(std::move(opening));
  s.ColorBlack = c.dd.ddColor(0);
  c.dd.ddClear(0, s.ColorBlack);
  c.dd.ddBltFast(0, 120, 80, 590, 390, s.SurfOPENING, 0, 0, false);
  c.dd.ddFlip();
  c.host.PumpEvents();
}

// The device and the six sounds; false when a resource could not be had.
bool MakeSounds(Context& c, const MainForm& form) {
  InitSound(c, kMainWindow);
  for (const SoundSlot& slot : kSoundSlots) {
    const WaveBytes bytes =
        form.waveResource ? form.waveResource(slot.resource) : WaveResource(slot.resource);
    if (bytes.data == nullptr || bytes.size == 0) return false;
    c.s.*slot.handle = CreateResSound(c, bytes, slot.id);
  }
  return true;
}

std::unique_ptr<PictureForm> LoadPictureForm() {
  auto pictures = std::make_unique<PictureForm>(kPictureCount);
  for (int i = 0; i < kPictureCount; ++i) {
    DecodePicture(FindCarried(kPictureForm[i].file), (*pictures)[i]);
  }
  return pictures;
}

// Loads the picture form and times it in whole seconds; the clock is monotonic, so a load
// across midnight no longer gives a negative time.
std::unique_ptr<PictureForm> TimedPictureLoad(Context& c, MainForm& form) {
  c.s.LoadStartSecond = RoundToWhole(c.host.Clock());
  auto pictures = LoadPictureForm();
  c.host.PumpEvents();
  form.LoadSeconds = RoundToWhole(c.host.Clock() - c.s.LoadStartSecond);
  return pictures;
}

void MakeSurfaces(Context& c, PictureForm& pictures) {
  GameState& s = c.s;
  for (int i = 0; i < kPictureCount; ++i) {
    // Nothing reads the picture again, so its surface may take its pixels over: the decoded
    // pictures are then never held twice, as the copies of a surface and as the form's.
    s.*kPictureForm[i].surface = c.dd.CreateSurfaceTakingBitmap(std::move(pictures[i]));
  }
  for (const WorkSlot& work : kWorkSurfaces) {
    s.*work.surface = c.dd.ddCreateSurface(work.width, work.height);
    c.dd.ddClear(s.*work.surface, s.ColorBlack);
  }
}

void ShowFirstTitle(Context& c) {
  const GameState& s = c.s;
  c.dd.ddBltFast(0, 0, 0, 800, 600, s.SurfSETT, 0, 0, false);
  c.dd.ddBltFast(0, 254, 235, 290, 210, s.SurfT_RNK, 0, 0, false);
  c.dd.ddBltFast(0, 120, 50, 600, 180, s.SurfSHEIS, 0, 0, false);
  DrawGhostMark(c, 0);
  c.dd.ddFlip();
  c.host.PumpEvents();
}

}  // namespace

void MakeGhostSurfaces(Context& c) {
  Bitmap picture;
  DecodePicture(FindCarried("ImgGHOST.gif"), picture);
  c.ghost->SurfGHOST = c.dd.CreateSurfaceTakingBitmap(std::move(picture));
  c.ghost->WorkGhostSplit = c.dd.ddCreateSurface(kGhostLineW, kGhostGlyphH);
  c.dd.ddClear(c.ghost->WorkGhostSplit, c.s.ColorBlack);
}

namespace {

// The notice goes into the title background once, so every title-state screen shows it.
void AddDataFolderNotice(Context& c) {
  Bitmap picture;
  DecodePicture(FindCarried("ImgNOTICE.gif"), picture);
  const int32_t notice = c.dd.CreateSurfaceTakingBitmap(std::move(picture));
  c.dd.ddBltFast(c.s.SurfSETT, kNoticeX, kNoticeY, kNoticeW, kNoticeH, notice, 0, 0, true);
}

}  // namespace

void Form_Activate(Context& c, MainForm& form) {
  GameState& s = c.s;
  form.ActivateCount += 1;
  if (form.ActivateCount > 1) return;

  ReadGamePalette(s, form);
  StartDisplay(c);
  ShowOpening(c);
  if (!MakeSounds(c, form)) {
    c.host.WarningBox(kWarnSoundTrouble, kGameCaption, FileFault::kUnknown);
    Form_QueryUnload(c);
  }
  s.OpeningStartTime = static_cast<float>(c.host.Clock());
  c.ds.dsPlay(s.SndOpening);

  std::unique_ptr<PictureForm> pictures = TimedPictureLoad(c, form);
  if (s.SpeedClass < 1 || s.SpeedClass > kSlowestSpeedClass) {
    s.SpeedClass = SpeedClassFromLoad(form.LoadSeconds);
    SaveBestTimes(c);
  }
  SetStepIntervals(s);
  MakeSurfaces(c, *pictures);
  if (c.ghost != nullptr) MakeGhostSurfaces(c);
  if (c.timesInDataFolder) AddDataFolderNotice(c);

  s.NewRank = 0;
  DrawRankBoard(c);
  ShowFirstTitle(c);
  c.host.ShowCursor(true);
  c.host.PumpEvents();
  s.DemoMode = 0;
  s.Scene = 0;
  s.Busy = kFalse;
  s.TrackPos = -1;
  // The same cue test as the title screen's, but TitleCuePending stays as it is.
  if (TitleCueDelayPassed(c)) c.ds.dsPlay(s.SndCue);

  pictures.reset();  // the picture form is unloaded; the surfaces hold the pixels
  c.host.PumpEvents();
  c.host.PumpEvents();  // the main form is enabled for input
}

}  // namespace qd
