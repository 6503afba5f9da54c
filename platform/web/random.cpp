// getrandom for the browser: emscripten's C library declares it but has no body. The bytes
// come from getentropy, which is the browser's crypto.getRandomValues (node's crypto in tests).
// size_t first: emscripten's sys/random.h uses it without including it.
#include <cstddef>

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace {
// The most getentropy gives in one call.
constexpr size_t kEntropyChunk = 256;
}  // namespace

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned /*flags*/) {
  // The browser's source never blocks, so GRND_NONBLOCK needs nothing.
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < length) {
    const size_t chunk = std::min(length - done, kEntropyChunk);
    if (getentropy(out + done, chunk) != 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
    done += chunk;
  }
  return static_cast<ssize_t>(done);
}
