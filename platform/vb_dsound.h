// The sound helper module: owns the one sound device, makes sounds on it, warns when there
// is none, and releases it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sound.h"
#include "shell/context.h"

namespace qd {

// Makes the sound device; with none it warns once and the game goes on without sound.
void InitSound(Context& c, int32_t window);
// A sound from the bytes of a "WAVE" resource, on the device as it is (0 included).
int32_t CreateResSound(Context& c, WaveBytes data, int16_t id);
// Releases the device, if there is one.
void TermSound(Context& c);
// The sound helper's warning box; it does not end the program.
void SoundMessage(Context& c, const std::string& text);
// A sound from a WAV file: 0 silently without a device or without the file, 0 after a
// warning when the file cannot be read.
int32_t CreateFileSound(Context& c, const std::string& path, int16_t id);

}  // namespace qd
