// Start-up, the main form's load, its first activation (set-up) and shutdown.
#pragma once

#include "platform/host.h"
#include "platform/sound.h"
#include "shell/context.h"

namespace qd {

// Form-level fields of the main form; only the set-up uses them.
struct MainForm {
  uint8_t ColorTable[256][4] = {};  // blue, green, red, reserved
  int32_t LoadSeconds = 0;
  int16_t ActivateCount = 0;
  // Where the set-up takes the "WAVE" resources 101..106 from; nullptr means the carried ones.
  WaveBytes (*waveResource)(int id) = nullptr;
};

// The program from start to end: checks, Form_Load, Form_Activate, then events until the
// main form is unloaded. Ends by throwing ProgramEnd, which main turns into the exit code.
void Main(Context& c, MainForm& form, EventSink& events);
// Marks start-up, builds the track tables, finds the program directory, reads SCORE.txt.
void Form_Load(Context& c);
// The first activation runs the whole set-up; later ones only count.
void Form_Activate(Context& c, MainForm& form);
// The ghost's picture and work surface, made once at set-up when there is a ghost record.
void MakeGhostSurfaces(Context& c);
// Frees sounds and display, restores the cursor and ends the program (throws ProgramEnd).
[[noreturn]] void Form_QueryUnload(Context& c);

}  // namespace qd
