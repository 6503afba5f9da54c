// Makes every picture and sound and writes them under their control and resource names.
#include "tools/assetgen/assets_out.h"

#include <cstdio>

#include "tools/assetgen/desktop_art.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/pictures_ghost.h"
#include "tools/assetgen/sounds.h"
#include "tools/assetgen/track_art.h"
#include "tools/assetgen/writers.h"

namespace qd::art {

// Builds the picture set in memory, then saves it with the sounds, warning pictures, ghost
// pictures and icons under fixed names in one folder. MakePictures renders the track once and
// hands that layer to the background and to both pictures derived from it, so all three rest on
// the same track. WriteAssets carries one success flag through the steps, and the first failure
// stops the later ones.
PictureSet MakePictures() {
  PictureSet p;
  const TrackLayer track = RenderTrack();
  p.palette = PalettePicture();
  p.opening = OpeningPicture(false);
  p.openingEnglish = OpeningPicture(true);
  p.quil = BallPicture(kBallBlue);
  p.revrs = BallPicture(kBallPink);
  p.back = BackPicture(track);
  // The background and the blue ball are inputs here and on the next line, so both must be made
  // first; otherwise empty pictures would go in.
  p.derv = DeriveOverlay(track, p.back, p.quil);
  p.sub = DeriveRailPatch(track, p.back, p.quil);
  p.keyboard = KeyHintPicture();
  p.sett = TitlePicture();
  p.sheis = LogoPicture();
  p.trnk = RankPanelPicture();
  p.stime = SmallTimePicture();
  p.ltime = LargeTimePicture();
  p.speed = SpeedPicture();
  p.overh = OverheatPicture();
  p.coms = SmallHeadlinePicture();
  p.coml = LargeHeadlinePicture();
  p.coment = PromptPicture();
  p.demoplay = DemoBannerPicture();
  return p;
}

bool WriteAssets(const std::string& dir) {
  const PictureSet p = MakePictures();
  struct Named {
    const char* name;
    const Indexed* picture;
  };
  // The entries point into p, which must outlive this table. Each name becomes the file name, as
  // in ImgBACK.gif.
  const Named gifs[] = {{"ImgBACK", &p.back},         {"ImgDERV", &p.derv},
                        {"ImgSUB", &p.sub},           {"ImgQUIL", &p.quil},
                        {"ImgREVRS", &p.revrs},       {"ImgSETT", &p.sett},
                        {"ImgSHEIS", &p.sheis},       {"ImgT_RNK", &p.trnk},
                        {"ImgS_TIME", &p.stime},      {"ImgL_TIME", &p.ltime},
                        {"ImgSPEED", &p.speed},       {"ImgOVERH", &p.overh},
                        {"ImgCOM_S", &p.coms},        {"ImgCOM_L", &p.coml},
                        {"ImgCOMENT", &p.coment},     {"ImgDemoPlay", &p.demoplay},
                        {"ImgKEYBOARD", &p.keyboard}, {"ImgOPENINGEn", &p.openingEnglish}};
  bool ok = WriteBmp(dir + "/Form1.bmp", p.palette) && WriteBmp(dir + "/ImgOPENING.bmp", p.opening);
  // Testing ok first skips the remaining writes after a failure.
  for (const Named& g : gifs) ok = ok && WriteGif(dir + "/" + g.name + ".gif", *g.picture);
  struct Sound {
    int id;
    // Holding the function rather than its samples means a sound is made only when its turn comes,
    // and not after a failure.
    std::vector<uint8_t> (*make)();
  };
  const Sound sounds[] = {{101, RideLoopSound}, {102, ApproachSound}, {103, FailureSound},
                          {104, BravoSound},    {105, CueSound},      {106, OpeningSound}};
  for (const Sound& s : sounds) {
    ok = ok && WriteWave(dir + "/wave" + std::to_string(s.id) + ".wav", s.make());
  }
  ok = ok && WriteWarningPictures(dir) && WriteGhostPictures(dir) && WriteIcons(dir + "/icons");
  // Files written before the failure stay in the folder.
  if (!ok) std::fprintf(stderr, "assetgen: cannot write into %s\n", dir.c_str());
  return ok;
}

}  // namespace qd::art
