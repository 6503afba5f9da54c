// The opening picture's carried files: the Japanese request to wait alone, and with the same
// request in English under it for players who do not read Japanese.
#pragma once

namespace qd {

constexpr const char* kOpeningFile = "ImgOPENING.bmp";
constexpr const char* kOpeningEnglishFile = "ImgOPENINGEn.gif";
constexpr const char* kOpeningEnglish = "Please wait a moment…";

}  // namespace qd
