// The pictures and sounds carried inside the program, found by name or resource id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/draw.h"
#include "platform/sound.h"

namespace qd {

// The bytes of one carried file; data is nullptr when there is no such file.
struct CarriedFile {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// A carried file by its name in assets/ ("Form1.bmp", "ImgBACK.gif", "wave101.wav").
CarriedFile FindCarried(std::string_view name);

// The complete RIFF/WAVE image of the "WAVE" resource 101..106; empty for any other id.
WaveBytes WaveResource(int id);

// Decodes a carried 8-bit BMP or GIF into indexes and its colour table; false on failure.
bool DecodePicture(CarriedFile file, Bitmap& out);

// The 256-entry colour table (blue, green, red, reserved) of a carried 8-bit BMP.
bool ReadColorTable(CarriedFile bmp, uint8_t (&table)[256][4]);

}  // namespace qd
