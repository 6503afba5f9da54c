// The six sounds, synthesised: 8-bit unsigned mono samples at 22050 per second.
#pragma once

#include <cstdint>
#include <vector>

namespace qd::art {

constexpr int kRate = 22050;

std::vector<uint8_t> RideLoopSound();  // 101: 2.50 s rolling rumble, seamless as a loop
std::vector<uint8_t> ApproachSound();  // 102: 4.01 s rising whoosh
std::vector<uint8_t> FailureSound();   // 103: 4.50 s falling tone and crash
std::vector<uint8_t> BravoSound();     // 104: 4.02 s fanfare
std::vector<uint8_t> CueSound();       // 105: 1.25 s chime
std::vector<uint8_t> OpeningSound();   // 106: 7.51 s jingle

}  // namespace qd::art
