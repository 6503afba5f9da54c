// Writing pictures (GIF, 8-bit BMP, PNG preview) and sounds (8-bit mono WAVE) to files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace qd::art {

// A GIF whose global colour table is the game palette; no extensions, so no transparency flag.
bool WriteGif(const std::string& path, const Indexed& picture);
// An uncompressed 8-bit BMP whose colour table is the game palette.
bool WriteBmp(const std::string& path, const Indexed& picture);
// The picture through the game palette as an RGB PNG.
bool WritePng(const std::string& path, const Indexed& picture);
// RIFF/WAVE, PCM, mono, 22050 samples/s, 8 bits (128 is silence).
bool WriteWave(const std::string& path, const std::vector<uint8_t>& samples);

}  // namespace qd::art
