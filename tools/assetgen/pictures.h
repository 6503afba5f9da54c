// Every picture of the game, drawn in the game palette.
#pragma once

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/track_art.h"

namespace qd::art {

// Shared lettering colours.
struct Looks {
  static Color Ramp(Ramp r, float t) { return PaletteColor(RampIndex(r, t)); }
};

Indexed PalettePicture();                      // Form1: 32x32, all colour 0
Indexed OpeningPicture(bool english);          // 590x390; with the English line
Indexed BallPicture(Ramp ramp);                // 200x200 on white
Indexed BackPicture(const TrackLayer& track);  // 800x600 ride background
Indexed SpeedPicture();                        // 720x80 gauge frames
Indexed OverheatPicture();                     // 110x90
Indexed PromptPicture();                       // ImgCOMENT 150x255
Indexed DemoBannerPicture();                   // 430x64
Indexed SmallHeadlinePicture();                // ImgCOM_S 300x180
Indexed LargeHeadlinePicture();                // ImgCOM_L 580x440
Indexed KeyHintPicture();                      // ImgKEYBOARD 720x40
Indexed TitlePicture();                        // ImgSETT 800x600
Indexed LogoPicture();                         // ImgSHEIS 600x180
Indexed RankPanelPicture();                    // ImgT_RNK 290x210
Indexed SmallTimePicture();                    // ImgS_TIME 240x100
Indexed LargeTimePicture();                    // ImgL_TIME 720x152

}  // namespace qd::art
