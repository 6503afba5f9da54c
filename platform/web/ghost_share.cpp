// The page's share link and rivals, through the ghost file's own decoder, parser and caps.
#include "platform/web/ghost_share.h"

#include <cstdio>

#include "besttimes/ghost_file.h"
#include "besttimes/ghost_link.h"
#include "besttimes/score_store.h"
#include "platform/system.h"

namespace qd {

std::string ShareLinkText(const std::string& ghostPath, std::string& error) {
  if (!FileExists(ghostPath)) {
    error = "No best ride is stored yet: finish a ride to have one to share.";
    return "";
  }
  const std::optional<std::string> text = ReadTextFile(ghostPath);
  std::string why = "cannot be read or larger than 64 KiB";
  const std::optional<GhostRide> ride = text ? ParseGhostText(*text, why) : std::nullopt;
  if (!ride) {
    error = "The stored best ride cannot be shared: " + why + ".";
    return "";
  }
  return EncodeGhostLink(*ride);
}

std::optional<GhostRide> StageRival(std::string_view data, bool fromLink,
                                    const std::string& stagePath, std::string& line) {
  std::string error;
  std::optional<GhostRide> ride;
  if (fromLink) {
    ride = DecodeGhostLink(data, error);
  } else if (data.size() > kMaxGhostFileBytes) {
    error = "larger than 64 KiB";
  } else {
    ride = ParseGhostText(data, error);
  }
  const char* source = fromLink ? "This link's" : "This file's";
  if (!ride) {
    line = std::string(source) + " ride cannot be raced: " + error + ".";
    std::fprintf(stderr, "quillamar-dervosk: rival ghost from %s ignored: %s\n",
                 fromLink ? "a link" : "a dropped file", error.c_str());
    return std::nullopt;
  }
  // The game reads the rival as the ghost file it would be: the same text a player's GHOST.txt
  // holds, so its load meets the same checks once more.
  if (!ReplaceTextFile(stagePath, FormatGhostText(*ride))) {
    line = std::string(source) + " ride cannot be raced: the page could not keep it.";
    std::fprintf(stderr, "quillamar-dervosk: rival ghost cannot be written to %s\n",
                 stagePath.c_str());
    return std::nullopt;
  }
  line = "rival " + PageTime(ride->total);
  return ride;
}

std::string PageTime(int32_t hundredths) {
  if (hundredths < 0) hundredths = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%d\u2032%02d\u2033%02d", hundredths / 6000,
                hundredths / 100 % 60, hundredths % 100);
  return text;
}

}  // namespace qd
