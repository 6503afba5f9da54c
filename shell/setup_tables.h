// The pictures, work surfaces and sounds the set-up makes, each with the state field it fills.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace qd {

struct PictureSlot {
  const char* file;
  int32_t GameState::*surface;
};

// The seventeen pictures of the picture form, in the order their surfaces are made.
inline constexpr PictureSlot kPictureForm[] = {
    {"ImgQUIL.gif", &GameState::SurfQUIL},         {"ImgBACK.gif", &GameState::SurfBACK},
    {"ImgDERV.gif", &GameState::SurfDERV},         {"ImgSUB.gif", &GameState::SurfSUB},
    {"ImgSETT.gif", &GameState::SurfSETT},         {"ImgSPEED.gif", &GameState::SurfSPEED},
    {"ImgCOMENT.gif", &GameState::SurfCOMENT},     {"ImgSHEIS.gif", &GameState::SurfSHEIS},
    {"ImgOVERH.gif", &GameState::SurfOVERH},       {"ImgCOM_S.gif", &GameState::SurfCOM_S},
    {"ImgCOM_L.gif", &GameState::SurfCOM_L},       {"ImgREVRS.gif", &GameState::SurfREVRS},
    {"ImgS_TIME.gif", &GameState::SurfS_TIME},     {"ImgL_TIME.gif", &GameState::SurfL_TIME},
    {"ImgKEYBOARD.gif", &GameState::SurfKEYBOARD}, {"ImgT_RNK.gif", &GameState::SurfT_RNK},
    {"ImgDemoPlay.gif", &GameState::SurfDemoPlay},
};
inline constexpr int kPictureCount = sizeof(kPictureForm) / sizeof(kPictureForm[0]);

struct WorkSlot {
  int32_t GameState::*surface;
  int32_t width;
  int32_t height;
};

// The surfaces the scenes compose into, made after the pictures and cleared to black.
inline constexpr WorkSlot kWorkSurfaces[] = {
    {&GameState::WorkHeadline, 580, 185},
    {&GameState::WorkSplitTime, 225, 25},
    {&GameState::WorkBigTime, 435, 76},
    {&GameState::WorkRankRow, 225, 25},
};

struct SoundSlot {
  int resource;
  int16_t id;
  int32_t GameState::*handle;
};

// The six sounds, by wave resource and sound id.
inline constexpr SoundSlot kSoundSlots[] = {
    {101, 1, &GameState::SndRideLoop}, {102, 2, &GameState::SndApproach},
    {103, 3, &GameState::SndFailure},  {104, 4, &GameState::SndBravo},
    {105, 5, &GameState::SndCue},      {106, 6, &GameState::SndOpening},
};

}  // namespace qd
