// The title's notice that the best times are kept in the player's data folder: its picture's
// size and where it stands; shared by the game and the picture generator.
#pragma once

#include <cstdint>

namespace qd {

// Under the mode bar, across its width, on the transparent colour.
constexpr int32_t kNoticeW = 350;
constexpr int32_t kNoticeH = 20;
constexpr int32_t kNoticeX = 225;
constexpr int32_t kNoticeY = 577;
constexpr const char* kNoticeText = "best times kept in your data folder";

}  // namespace qd
