// The table of carried files that the build generates from the files of assets/.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qd {

// One carried file: its name in assets/ and its bytes [begin, end).
struct CarriedEntry {
  const char* name;
  const uint8_t* begin;
  const uint8_t* end;
};

extern const CarriedEntry kCarriedFiles[];
extern const size_t kCarriedFileCount;

}  // namespace qd
