// assetgen: draws every picture and synthesises every sound of the game into a folder.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/assets_out.h"
#include "tools/assetgen/text.h"

int main(int argc, char** argv) {
  const bool preview = argc == 3 && std::strcmp(argv[1], "--preview") == 0;
  if (!(argc == 2 && argv[1][0] != '-') && !preview) {
    std::fprintf(stderr, "usage: assetgen OUTDIR | assetgen --preview DIR\n");
    return 2;
  }
  if (!qd::art::OpenFonts()) return 1;
  const bool ok = preview ? qd::art::WritePreview(argv[2]) : qd::art::WriteAssets(argv[1]);
  qd::art::CloseFonts();
  return ok ? 0 : 1;
}
