// The compact link form of a ghost: encoding, and decoding through the ghost file's own checks.
#include "besttimes/ghost_link.h"

#include <cstdint>
#include <vector>

#include "besttimes/ghost_file.h"

namespace qd {

namespace {

// A character's index is the six-bit value it stands for, so the order here must agree with the
// ranges in Sextet.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// How a step's position follows the one before.
constexpr int kPosOn = 0;
constexpr int kPosBack = 1;
constexpr int kPosSame = 2;
constexpr int kPosGiven = 3;

// Writes seven bits a byte, lowest first, with the top bit set on every byte but the last: 300
// becomes 0xAC 0x02. Zero still takes one byte.
void PutNumber(std::vector<uint8_t>& out, uint32_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

std::string Base64Url(const std::vector<uint8_t>& bytes) {
  std::string text;
  text.reserve((bytes.size() * 4 + 2) / 3);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The last group may hold one or two bytes. n bytes give n + 1 characters and the missing low
    // bits stay zero, so the single byte 0xFF becomes "_w".
    const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
    if (n > 1) chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (n > 2) chunk |= bytes[i + 2];
    for (size_t k = 0; k <= n; ++k) text += kAlphabet[(chunk >> (18 - 6 * k)) & 63];
  }
  return text;
}

int Sextet(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9') return ch - '0' + 52;
  if (ch == '-') return 62;
  if (ch == '_') return 63;
  return -1;
}

// The bytes of base64url text without padding; nothing for any other character, a length no
// encoder makes, or bits left over that an encoder would have written as zero.
std::optional<std::vector<uint8_t>> FromBase64Url(std::string_view text) {
  // One character over a multiple of four carries only six bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() * 3 / 4);
  uint32_t bits = 0;
  int held = 0;
  for (char ch : text) {
    const int v = Sextet(ch);
    if (v < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<uint32_t>(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<uint8_t>(bits >> held));
      // Dropping the bits already written keeps at most six waiting, so the next shift cannot
      // overflow.
      bits &= (1u << held) - 1;
    }
  }
  // "_w" leaves four zero bits and passes; "_x" leaves a one and is refused, so two different
  // texts never decode to the same bytes.
  if (bits != 0) return std::nullopt;
  return bytes;
}

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  // An unsigned LEB128 number of at most five bytes that fits 31 bits, or nothing (and
  // OutOfRange() tells a number too large from bytes that ran out).
  std::optional<uint32_t> Number() {
    // Five groups of seven make 35 bits, so the sum needs more than 32 bits before it is checked.
    uint64_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      if (at_ >= bytes_.size()) return std::nullopt;
      const uint8_t b = bytes_[at_++];
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) {
        // The 31-bit limit lets callers cast the result to int32_t without it turning negative.
        // Leaving the loop here shares the out-of-range ending with a fifth byte that still asks
        // for more.
        if (v > 0x7fffffffu) break;
        return static_cast<uint32_t>(v);
      }
    }
    outOfRange_ = true;
    return std::nullopt;
  }
  bool OutOfRange() const { return outOfRange_; }
  std::optional<uint8_t> Byte() {
    if (at_ >= bytes_.size()) return std::nullopt;
    return bytes_[at_++];
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  // Only a reference is held, so the bytes must outlive the reader.
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
  bool outOfRange_ = false;
};

// Meaningful only after a read has failed. The flag is never cleared, so it still tells the cause
// when further reads followed the failed one.
const char* ShortOrLarge(const Reader& in) {
  return in.OutOfRange() ? "a number out of range" : "cut short";
}

}  // namespace

std::string EncodeGhostLink(const GhostRide& ride) {
  std::vector<uint8_t> bytes;
  bytes.reserve(8 + ride.steps.size() * 3);
  bytes.push_back(static_cast<uint8_t>(ride.replayable ? kGhostFormatVersion : kGhostFirstVersion));
  PutNumber(bytes, static_cast<uint32_t>(ride.total));
  PutNumber(bytes, static_cast<uint32_t>(ride.outward));
  PutNumber(bytes, static_cast<uint32_t>(ride.steps.size()));
  int32_t ms = 0;
  // Starting one before position 0 lets a ride that begins there use the short "one on" form.
  // DecodeGhostLink must start from the same values.
  int32_t pos = -1;
  for (const GhostStep& step : ride.steps) {
    PutNumber(bytes, static_cast<uint32_t>(step.ms - ms));
    const int move = step.pos == pos + 1   ? kPosOn
                     : step.pos == pos - 1 ? kPosBack
                     : step.pos == pos     ? kPosSame
                                           : kPosGiven;
    // Run takes bit 0, level bits 1 to 3, overheats bits 4 and 5, the move bits 6 and 7. Run 1,
    // level 5, overheats 2 and one back give 1 + 10 + 32 + 64 = 107. A larger value would spill
    // into its neighbour's bits.
    bytes.push_back(
        static_cast<uint8_t>(step.run | step.level << 1 | step.overheats << 4 | move << 6));
    if (move == kPosGiven) PutNumber(bytes, static_cast<uint32_t>(step.pos));
    ms = step.ms;
    pos = step.pos;
  }
  return Base64Url(bytes);
}

std::optional<GhostRide> DecodeGhostLink(std::string_view text, std::string& error) {
  if (text.empty()) {
    error = "empty";
    return std::nullopt;
  }
  if (text.size() > kMaxGhostLinkChars) {
    error = "longer than 8 KiB";
    return std::nullopt;
  }
  const std::optional<std::vector<uint8_t>> bytes = FromBase64Url(text);
  if (!bytes) {
    error = "not base64url";
    return std::nullopt;
  }
  Reader in(*bytes);
  const std::optional<uint8_t> version = in.Byte();
  // The initialisers run from left to right, which must match the order EncodeGhostLink writes.
  const std::optional<uint32_t> total = in.Number(), outward = in.Number(), count = in.Number();
  if (!version || !total || !outward || !count) {
    error = ShortOrLarge(in);
    return std::nullopt;
  }
  if (*version != kGhostFormatVersion && *version != kGhostFirstVersion) {
    error = "version " + std::to_string(*version) + " is not one this game reads";
    return std::nullopt;
  }
  // Checked before the reserve below, so a huge count in a short text cannot claim memory.
  if (*count > static_cast<uint32_t>(kGhostStepCapacity)) {
    error = "too many steps";
    return std::nullopt;
  }
  GhostRide ride;
  ride.replayable = *version == kGhostFormatVersion;
  ride.total = static_cast<int32_t>(*total);
  ride.outward = static_cast<int32_t>(*outward);
  ride.steps.reserve(*count);
  // The sum is 64-bit because many deltas of up to 31 bits can together exceed 32.
  int64_t ms = 0;
  int32_t pos = -1;
  for (uint32_t i = 0; i < *count; ++i) {
    const std::optional<uint32_t> delta = in.Number();
    const std::optional<uint8_t> packed = in.Byte();
    if (!delta || !packed) {
      error = ShortOrLarge(in);
      return std::nullopt;
    }
    ms += *delta;
    const int move = *packed >> 6;
    if (move == kPosGiven) {
      const std::optional<uint32_t> given = in.Number();
      if (!given) {
        error = ShortOrLarge(in);
        return std::nullopt;
      }
      pos = *given > 0xffffu ? 0xffff : static_cast<int32_t>(*given);
    } else {
      pos += move == kPosOn ? 1 : move == kPosBack ? -1 : 0;
    }
    GhostStep step;
    // A time over the limit becomes one just past it, so narrowing cannot wrap it round to an
    // acceptable value.
    step.ms = ms > kMaxGhostMs ? kMaxGhostMs + 1 : static_cast<int32_t>(ms);
    step.run = static_cast<int8_t>(*packed & 1);
    step.level = static_cast<int8_t>(*packed >> 1 & 7);
    step.overheats = static_cast<int8_t>(*packed >> 4 & 3);
    step.pos = static_cast<int16_t>(pos < -1 ? -1 : pos);
    if (!ride.replayable && (step.level != 0 || step.overheats != 0)) {
      error = "a gauge in a ride without one";
      return std::nullopt;
    }
    ride.steps.push_back(step);
  }
  // The count must account for the whole text, so nothing can be appended unnoticed.
  if (!in.AtEnd()) {
    error = "bytes after the last step";
    return std::nullopt;
  }
  // The ghost file's own checks: times, positions, order, levels, marks, the header's limits.
  const std::optional<GhostRide> checked = ParseGhostText(FormatGhostText(ride), error);
  if (!checked) return std::nullopt;
  return checked;
}

}  // namespace qd
