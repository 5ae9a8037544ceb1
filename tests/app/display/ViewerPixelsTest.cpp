// The model viewer shows each shipped chassis and component model: started
// as the player starts it ("quintaver -- --view MODEL"), it frames the model
// and lights it, so the model covers a good part of the frame in its own
// texture colours. The screenshots stay beside the test's output as
// viewer-<model>.tga.
#include "support/ChildProcess.h"
#include "support/ScreenshotPixels.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Rgb = qvtest::ScreenshotPixels::Rgb;

const char* const kScript = "text/viewer-shot.cfg";
// The sky box of text/viewer.setup: sky above the horizon, ground below.
const Rgb kSky{120, 170, 230};
const Rgb kGround{70, 110, 50};

// The lighter colours of each model's textures and materials (the darkest,
// such as tyres, would match a black silhouette too).
const std::map<std::string, std::vector<Rgb>> kModelColours = {
    {"hoverl", {{230, 120, 30}, {200, 95, 20}}},
    {"wheelm", {{40, 110, 210}, {30, 85, 170}}},
    {"drive_unit", {{165, 168, 175}, {130, 132, 140}, {255, 140, 40}}},
    {"radar_scanner", {{165, 168, 175}, {130, 132, 140}, {240, 240, 240}, {120, 200, 120}}},
    {"rocket", {{230, 230, 220}, {230, 46, 22}}},
    {"rocket_launcher", {{165, 168, 175}, {130, 132, 140}, {70, 75, 60}}},
    {"steering_unit", {{165, 168, 175}, {130, 132, 140}, {220, 200, 40}}},
};

bool within(const Rgb& a, const Rgb& b, float tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// Sky, ground, or the blend of the two along the horizon.
bool isBackground(const Rgb& p) {
  const float dr = kSky.r - kGround.r;
  const float dg = kSky.g - kGround.g;
  const float db = kSky.b - kGround.b;
  float t = ((p.r - kGround.r) * dr + (p.g - kGround.g) * dg + (p.b - kGround.b) * db) / (dr * dr + dg * dg + db * db);
  t = std::clamp(t, 0.0f, 1.0f);
  return within(p, {kGround.r + t * dr, kGround.g + t * dg, kGround.b + t * db}, 14.0f);
}

// The pixel is one of the colours, as lit from 45 % to full strength.
bool showsColour(const Rgb& p, const std::vector<Rgb>& colours) {
  for (const Rgb& c : colours) {
    const float k = (p.r * c.r + p.g * c.g + p.b * c.b) / (c.r * c.r + c.g * c.g + c.b * c.b);
    if (k >= 0.45f && k <= 1.05f && within(p, {k * c.r, k * c.g, k * c.b}, 18.0f)) return true;
  }
  return false;
}

// A copy of the built game folder with the viewer's console script: some
// frames, a screenshot, the end.
// Made again when a test's temporary folders were cleared after the test
// that made it.
const std::string& gameCopy() {
  static std::string copy;
  if (!copy.empty() && fs::exists(copy)) return copy;
  copy = [] {
    const std::string dir = qvtest::makeTempDir("viewer-game");
    fs::copy(qvtest::gameDir(), dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string script;
    for (int i = 1; i <= 20; ++i) script += "rem frame " + std::to_string(i) + "\n";
    script += "screenshot\nquit\n";
    qvtest::writeFile(dir + "/" + kScript, script);
    return dir;
  }();
  return copy;
}

struct ViewerShot {
  qvtest::ChildResult child;
  qvtest::ScreenshotPixels pixels;
  std::string log;  // the game's log file
};

ViewerShot viewModel(const std::string& model, const std::string& label) {
  const std::string game = gameCopy();
  const std::string home = qvtest::makeTempDir("viewer-home");
  const std::string prefs = home + "/.vesk/quintaver";
  fs::create_directories(prefs);
  // In a window, with the mouse leaving the camera alone.
  qvtest::writeFile(prefs + "/userprofile.txt", "fullscreen=0\nmouse=0\n");
  ViewerShot shot;
  shot.child = qvtest::runInChild([&] {
    if (::chdir(game.c_str()) != 0) return 126;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("QUINTAVER_DATA", game.c_str(), 1);
    // The X and GL libraries keep allocations to the end of the process.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    return qvtest::execProgram({QV_QUINTAVER_PATH, "--", "--view", model, "--exec", kScript});
  });
  const std::string tga = prefs + "/screenshot00.tga";
  shot.pixels = qvtest::ScreenshotPixels::read(tga);
  if (fs::exists(prefs + "/quintav.log")) shot.log = qvtest::readFile(prefs + "/quintav.log");
  if (fs::exists(tga)) fs::copy_file(tga, "viewer-" + label + ".tga", fs::copy_options::overwrite_existing);
  return shot;
}

std::vector<std::string> shippedModels() {
  std::vector<std::string> models;
  for (const char* folder : {"models/vehicles", "models/components"}) {
    const fs::path dir = fs::path(qvtest::gameDir()) / folder;
    if (!fs::is_directory(dir)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() == ".cob") models.push_back(std::string(folder) + "/" + entry.path().filename().string());
    }
  }
  std::sort(models.begin(), models.end());
  return models;
}

}  // namespace

TEST(ViewerPixels, EveryChassisAndComponentIsFramedAndLitInItsOwnColours) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: the viewer needs one (it runs under scripts/with-xvfb)";
  const std::vector<std::string> models = shippedModels();
  ASSERT_GE(models.size(), 2u) << "no models in " << qvtest::gameDir();
  for (const std::string& model : models) {
    const std::string name = fs::path(model).stem().string();
    SCOPED_TRACE(model);
    const auto colours = kModelColours.find(name);
    ASSERT_NE(colours, kModelColours.end()) << "list the colours of " << model << " in this test";
    const ViewerShot shot = viewModel(model, name);
    ASSERT_TRUE(shot.child.exited) << shot.child.err;
    EXPECT_EQ(shot.child.status, 0) << shot.child.err;
    ASSERT_FALSE(shot.pixels.empty()) << "no screenshot; output:\n" << shot.child.out << shot.child.err;
    const int width = shot.pixels.width();
    const int height = shot.pixels.height();
    int covered = 0;
    int coloured = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgb p = shot.pixels.at(x, y);
        if (isBackground(p)) continue;
        ++covered;
        if (showsColour(p, colours->second)) ++coloured;
      }
    }
    const double coverage = static_cast<double>(covered) / (static_cast<double>(width) * height);
    const double share = covered > 0 ? static_cast<double>(coloured) / covered : 0.0;
    std::printf("%s: covers %.1f %% of the frame, %.1f %% of it in the model's colours\n", model.c_str(),
                100.0 * coverage, 100.0 * share);
    EXPECT_GE(coverage, 0.05) << "the model covers too little of the frame";
    EXPECT_GE(share, 0.3) << "the model is not shown in its colours (dark or unlit)";
  }
}

// The damaged model the model reader's fuzz target keeps among its failed
// inputs (a polygon chunk whose length is wrong) once stopped the viewer at
// an assertion: it is reported and refused, the viewer says why over the
// frame, from the top left in yellow and inside the window, and runs on to
// the script's screenshot and its end, showing the empty scene below the
// notice.
TEST(ViewerPixels, ADamagedModelIsRefusedWithItsReasonOnScreenAndTheViewerGoesOn) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: the viewer needs one (it runs under scripts/with-xvfb)";
  const std::string damaged = qvtest::readFile(QV_DAMAGED_MODEL);
  ASSERT_FALSE(damaged.empty()) << QV_DAMAGED_MODEL;
  qvtest::writeFile(gameCopy() + "/models/damaged.cob", damaged);
  const ViewerShot shot = viewModel("models/damaged.cob", "damaged");
  ASSERT_TRUE(shot.child.exited) << shot.child.err;
  EXPECT_EQ(shot.child.status, 0) << shot.child.err;
  EXPECT_EQ(shot.log.find("Assert failed"), std::string::npos) << shot.log;
  EXPECT_NE(shot.log.find("CORRUPTED ASSET?: 'models/damaged.cob': "), std::string::npos) << shot.log;
  ASSERT_FALSE(shot.pixels.empty()) << "no screenshot; output:\n" << shot.child.out << shot.child.err;
  shot.pixels.writePng("viewer-damaged.png");
  const int width = shot.pixels.width();
  const int height = shot.pixels.height();
  const auto isNotice = [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b < 90; };
  int noticePixels = 0;
  int firstX = width, firstY = height, lastX = -1, lastY = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!isNotice(shot.pixels.at(x, y))) continue;
      ++noticePixels;
      firstX = std::min(firstX, x);
      firstY = std::min(firstY, y);
      lastX = std::max(lastX, x);
      lastY = std::max(lastY, y);
    }
  }
  // Several lines of letters: the file's name and the reader's reason.
  EXPECT_GE(noticePixels, 1500) << "the reason is not shown";
  EXPECT_LT(firstX, 30);
  EXPECT_LT(firstY, 30);
  EXPECT_LT(lastX, width - 5) << "the notice runs past the window's right edge";
  EXPECT_GT(lastY - firstY, 20) << "the notice is not broken into lines";
  EXPECT_LT(lastY, height / 3);
  int covered = 0;
  for (int y = lastY + 4; y < height; ++y)
    for (int x = 0; x < width; ++x) covered += isBackground(shot.pixels.at(x, y)) ? 0 : 1;
  EXPECT_LT(covered, width * height / 100) << "no model is drawn";
}
