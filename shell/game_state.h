// The one game-state record, its record types and the outcome codes.
#pragma once

#include <cstdint>
#include <string>

namespace qd {

// Booleans of the record are 16-bit integers: true is -1, false is 0.
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

// Outcome codes; they double as frame indexes of the large headline picture.
constexpr int16_t OutcomeOverheat = 0;
constexpr int16_t OutcomeOut = 1;
constexpr int16_t OutcomeStop = 2;
constexpr int16_t OutcomeDemoEnd = 3;
constexpr int16_t OutcomeRunning = 4;
constexpr int16_t OutcomeAborted = 5;

constexpr int kTrackPoints = 277;    // Track indexes 0..276
constexpr int kApproachPoints = 20;  // ApproachPath indexes 0..19
constexpr int kBestTimeSlots = 6;    // slot 0 is the ride in progress, 1..5 the ranking

// One position of the ball in screen pixels, with the track's effect there.
struct TrackPoint {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Size = 0;
  int16_t DownEvent = 0;
  int16_t UpEvent = 0;
  int32_t DownVolume = 0;
  int32_t UpVolume = 0;
};

// One time, as hundredths and as the digits that are drawn.
struct TimeRecord {
  int16_t Total = 0;
  int16_t Minutes = 0;
  int16_t TenSeconds = 0;
  int16_t Seconds = 0;
  int16_t Tenths = 0;
  int16_t Hundredths = 0;
};

// A palette entry as the drawing component takes it.
struct PaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t flags = 0;
};

// All state of the game; created zeroed, lives for the whole run.
struct GameState {
  // Tracks
  TrackPoint Track[kTrackPoints];
  TrackPoint ApproachPath[kApproachPoints];

  // Best times
  TimeRecord BestTimes[kBestTimeSlots];
  int32_t SpeedClass = 0;
  std::string AppDir;
  std::string ScorePath;
  int32_t FinalHundredths = 0;
  int16_t NewRank = 0;
  // True while the best times in memory could not be written to ScorePath: the next save and
  // the end of the game try again, and a game that ends with them unsaved says so.
  int16_t BestTimesUnsaved = kFalse;

  // Display
  int32_t PaletteHandle = 0;
  PaletteEntry GamePalette[256];
  int32_t SurfQUIL = 0;
  int32_t SurfBACK = 0;
  int32_t SurfDERV = 0;
  int32_t SurfOPENING = 0;
  int32_t SurfSUB = 0;
  int32_t SurfSETT = 0;
  int32_t SurfSPEED = 0;
  int32_t SurfCOMENT = 0;
  int32_t SurfSHEIS = 0;
  int32_t SurfOVERH = 0;
  int32_t SurfCOM_S = 0;
  int32_t SurfCOM_L = 0;
  int32_t SurfREVRS = 0;
  int32_t SurfS_TIME = 0;
  int32_t SurfL_TIME = 0;
  int32_t SurfKEYBOARD = 0;
  int32_t SurfT_RNK = 0;
  int32_t SurfDemoPlay = 0;
  int32_t WorkHeadline = 0;   // 580x185
  int32_t WorkBigTime = 0;    // 435x76
  int32_t WorkSplitTime = 0;  // 225x25
  int32_t WorkRankRow = 0;    // 225x25
  int32_t ColorBlack = 0;

  // Sounds
  int32_t SndRideLoop = 0;  // WAVE 101
  int32_t SndApproach = 0;  // 102
  int32_t SndFailure = 0;   // 103
  int32_t SndBravo = 0;     // 104
  int32_t SndCue = 0;       // 105
  int32_t SndOpening = 0;   // 106
  int32_t SoundDevice = 0;

  // Speed model
  int32_t StepInterval = 0;
  int32_t StartInterval = 0;
  int32_t RecoverInterval = 0;
  int32_t MinInterval = 0;
  int32_t IntervalStep = 0;
  int32_t SpeedLevel = 0;
  int16_t OverheatCount = 0;

  // Ball
  int16_t TrackPos = 0;
  int32_t BallX = 0;
  int32_t BallY = 0;
  int32_t BallSize = 0;

  // Clocks
  int32_t LoadStartSecond = 0;
  float OpeningStartTime = 0.0f;
  int16_t TitleCuePending = kFalse;
  float RideStartTime = 0.0f;
  float RideSeconds = 0.0f;

  // Screen
  int16_t ScreenW = 0;
  int16_t ScreenH = 0;
  int16_t ScreenCX = 0;
  int16_t ScreenCY = 0;

  // Flow flags
  int16_t Scene = 0;
  int16_t DemoMode = 0;
  int16_t Outcome = 0;
  int16_t AbortRequest = kFalse;
  int16_t KeyboardMode = kFalse;
  int16_t Busy = kFalse;
};

}  // namespace qd
