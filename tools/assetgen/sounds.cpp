// Sound synthesis: oscillators, filtered noise and envelopes, mixed and quantised to 8 bits.
#include "tools/assetgen/sounds.h"

#include <algorithm>
#include <cmath>

namespace qd::art {

namespace {

constexpr double kTau = 6.283185307179586;

using Wave = std::vector<double>;

Wave Silence(double seconds) {
  return Wave(size_t(std::lround(seconds * kRate)), 0.0);
}

struct Noise {
  uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1 << 23) - 1.0;
  }
};

// A short fade at both ends so that no sound starts or stops with a click.
void Fade(Wave& w, double inSeconds, double outSeconds) {
  const size_t in = size_t(inSeconds * kRate), out = size_t(outSeconds * kRate);
  for (size_t i = 0; i < in && i < w.size(); ++i) w[i] *= double(i) / double(in);
  for (size_t i = 0; i < out && i < w.size(); ++i) w[w.size() - 1 - i] *= double(i) / double(out);
}

// Every sound peaks 63 steps either side of the 8-bit midpoint, just under half of full scale
// (-6.2 dBFS): the game plays the cue over each of the other sounds, and two sounds at their
// peaks together then still stay under full scale when the mixer adds them.
constexpr double kPeakSteps = 63;

// Normalises to the peak, then saturates gently so that 8 bits carry a full, even level.
std::vector<uint8_t> ToBytes(const Wave& w) {
  double peak = 1e-9;
  for (double v : w) peak = std::max(peak, std::fabs(v));
  constexpr double kDrive = 2.2;
  std::vector<uint8_t> out(w.size());
  for (size_t i = 0; i < w.size(); ++i) {
    const double v = std::tanh(kDrive * w[i] / peak) / std::tanh(kDrive);
    out[i] = uint8_t(std::clamp(std::lround(128 + v * kPeakSteps), 0L, 255L));
  }
  return out;
}

double MidiHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12);
}

// A tone with a few harmonics and an attack-decay-release envelope, added at a time.
struct Voice {
  double hz;
  double start, length;
  double amp;
  double bright;       // weight of the upper harmonics (0 soft .. 1 brassy)
  double decay = 0;    // exponential decay rate per second (0 sustains)
  double vibrato = 0;  // depth in semitones
};

void AddVoice(Wave& w, const Voice& v) {
  const size_t first = size_t(v.start * kRate);
  const size_t count = size_t(v.length * kRate);
  double phase = 0;
  for (size_t i = 0; i < count && first + i < w.size(); ++i) {
    const double t = double(i) / kRate;
    const double attack = std::min(1.0, t / 0.012);
    const double release = std::min(1.0, (v.length - t) / 0.06);
    const double env = attack * std::max(0.0, release) * std::exp(-v.decay * t);
    const double hz = v.hz * std::pow(2.0, v.vibrato * std::sin(kTau * 5.5 * t) / 12);
    phase += kTau * hz / kRate;
    double s = std::sin(phase);
    for (int h = 2; h <= 6; ++h) s += v.bright * std::sin(phase * h) / double(h);
    w[first + i] += v.amp * env * s;
  }
}

// A bell: inharmonic partials that die away at different rates.
void AddBell(Wave& w, double hz, double start, double length, double amp) {
  const double ratios[5] = {1.0, 2.0, 2.76, 4.07, 5.4};
  const double decays[5] = {2.2, 3.0, 4.5, 6.0, 8.0};
  const double gains[5] = {1.0, 0.5, 0.35, 0.2, 0.12};
  const size_t first = size_t(start * kRate);
  for (size_t i = 0; i < size_t(length * kRate) && first + i < w.size(); ++i) {
    const double t = double(i) / kRate;
    double s = 0;
    for (int k = 0; k < 5; ++k)
      s += gains[k] * std::exp(-decays[k] * t) * std::sin(kTau * hz * ratios[k] * t);
    w[first + i] += amp * std::min(1.0, t / 0.003) * s;
  }
}

// One-pole low-pass filter with a cutoff that may change per sample.
struct LowPass {
  double y = 0;
  double Step(double x, double hz) {
    const double a = 1 - std::exp(-kTau * hz / kRate);
    return y += a * (x - y);
  }
};

}  // namespace

std::vector<uint8_t> RideLoopSound() {
  // Every partial repeats a whole number of times in 2.5 s, so the loop has no seam.
  Wave w = Silence(2.50);
  const double base = 1.0 / 2.50;
  Noise rng{7u};
  for (int k = 80; k <= 900; ++k) {
    const double hz = k * base;
    const double amp = 1.0 / std::pow(hz, 0.9) * (0.6 + 0.4 * (rng.Next() + 1) / 2);
    const double phase = kTau * (rng.Next() + 1) / 2;
    for (size_t i = 0; i < w.size(); ++i)
      w[i] += amp * std::sin(kTau * hz * double(i) / kRate + phase);
  }
  // The rumble swells with the rail joints: eight clacks per loop, also periodic.
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate;
    // A clack rises over a few milliseconds and dies away: the envelope has no step anywhere.
    const double beat = std::fmod(t + 0.15, 2.50 / 8) / (2.50 / 8) / 0.025;
    w[i] *= 0.7 + 0.3 * std::cos(kTau * t / 2.50 * 8) + 0.8 * beat * std::exp(1 - beat);
    w[i] += 0.04 * std::sin(kTau * 48.0 * t);  // 120 whole cycles of hum
  }
  return ToBytes(w);
}

std::vector<uint8_t> ApproachSound() {
  Wave w = Silence(4.01);
  Noise rng{11u};
  LowPass lp1, lp2;
  double phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate, f = t / 4.01;
    const double cutoff = 300 + 3200 * f * f;
    const double noise = rng.Next();
    const double band = lp1.Step(noise, cutoff) - lp2.Step(noise, cutoff * 0.3);
    phase += kTau * (180 + 520 * f * f) / kRate;
    // The whoosh has died away when the ball stops at the ready screen (20 steps of 160 ms),
    // before a ride can start: the ride's cue and loop then play over silence.
    const double swell = std::sin(3.14159 * std::min(1.0, t / 3.1));
    w[i] = swell * (1.6 * band + 0.25 * std::sin(phase) * f);
  }
  Fade(w, 0.05, 0.3);
  return ToBytes(w);
}

std::vector<uint8_t> FailureSound() {
  Wave w = Silence(4.50);
  double phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate;
    if (t > 1.6) break;
    const double hz = 880 * std::pow(0.125, t / 1.6);
    phase += kTau * hz / kRate;
    const double square = std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
    w[i] += 0.5 * square * (1 - t / 1.8);
  }
  Noise rng{23u};
  LowPass lp;
  for (size_t i = size_t(1.5 * kRate); i < w.size(); ++i) {
    const double t = double(i) / kRate - 1.5;
    const double crash = lp.Step(rng.Next(), 2500 * std::exp(-t * 1.2) + 200);
    w[i] += 1.8 * crash * std::exp(-t * 1.3);
    w[i] += 0.7 * std::sin(kTau * (70 - 30 * std::min(t, 1.0)) * t) * std::exp(-t * 2.5);
  }
  Fade(w, 0.005, 0.3);
  return ToBytes(w);
}

std::vector<uint8_t> BravoSound() {
  Wave w = Silence(4.02);
  // Ta-ta-ta taaa: a rising triad answered by a held major chord.
  const double notes[4] = {72, 76, 79, 84};
  const double starts[4] = {0.0, 0.18, 0.36, 0.6};
  for (int n = 0; n < 3; ++n)
    AddVoice(w, Voice{MidiHz(notes[n]), starts[n], 0.16, 0.45, 0.8, 1.5, 0});
  AddVoice(w, Voice{MidiHz(84), 0.6, 1.2, 0.45, 0.8, 0.6, 0.15});
  const double chord[4] = {60, 64, 67, 72};
  for (double n : chord) AddVoice(w, Voice{MidiHz(n), 1.9, 2.05, 0.22, 0.7, 0.9, 0.1});
  AddVoice(w, Voice{MidiHz(48), 1.9, 2.05, 0.3, 0.4, 0.9, 0});
  Fade(w, 0.003, 0.25);
  return ToBytes(w);
}

std::vector<uint8_t> CueSound() {
  Wave w = Silence(1.25);
  AddBell(w, MidiHz(81), 0.0, 1.25, 0.6);
  AddBell(w, MidiHz(88), 0.14, 1.11, 0.5);
  Fade(w, 0.002, 0.15);
  return ToBytes(w);
}

std::vector<uint8_t> OpeningSound() {
  Wave w = Silence(7.51);
  const double beat = 0.25;
  // A bright melody over a walking bass, ending on a bell.
  const double melody[] = {67, 72, 76, 79, 77, 76, 74, 72, 74, 76, 77, 79, 81, 79, 84, 84};
  const double lengths[] = {1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 4, 0};
  double t = 0;
  for (int n = 0; n < 15; ++n) {
    AddVoice(w, Voice{MidiHz(melody[n]), t, lengths[n] * beat * 0.95, 0.4, 0.5, 0.8, 0.1});
    t += lengths[n] * beat;
  }
  const double bass[] = {48, 55, 52, 55, 53, 57, 55, 59, 48, 55, 52, 55, 53, 55, 48, 48};
  for (int n = 0; n < 16; ++n) {
    AddVoice(w, Voice{MidiHz(bass[n]), n * 2 * beat * 0.9, 2 * beat * 0.85, 0.3, 0.3, 1.2, 0});
  }
  const double chord[4] = {60, 64, 67, 72};
  for (double n : chord) AddVoice(w, Voice{MidiHz(n), 5.0, 2.4, 0.18, 0.5, 0.9, 0.12});
  AddBell(w, MidiHz(96), 5.0, 2.5, 0.35);
  Fade(w, 0.003, 0.6);
  return ToBytes(w);
}

}  // namespace qd::art
