// railseeds FOLDER: writes camera rails into FOLDER with the railer's own
// recorder, the camera moved and turned between keyframes on a clock of
// this program's own: a straight flight, a turn, and a rail of one
// keyframe.

#include "graphics/Camera.h"
#include "graphics/CameraRailer.h"
#include "graphics/EngineClock.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/WorldLink.h"
#include "util/Position.h"
#include "util/SlowableClock.h"
#include "util/linux/vesk_paths.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The world the recorder reads the camera from.
struct SeedWorld : graphics::WorldLink {
  Camera& getCamera() override { return camera; }
  std::string getCurrentScenarioVMF() override { return std::string(); }
  graphics::KeyframeHelper* addKeyframeHelper(const graphics::KeyframeHelper&) override { return nullptr; }
  bool hasArena() override { return false; }
  int getNumRooms() override { return 0; }
  int findRoomContaining(const math::Position&) override { return -1; }
  bool getVisiblePosition(int, math::Position&) override { return false; }
  Camera camera;
};

// Records one rail of the given number of keyframes, a quarter second
// apart, turning by the angle (degrees) per keyframe; its path.
std::string record(const std::string& name, int keyframes, float turn, uint32_t& ticks, SlowableClock& clock) {
  SeedWorld world;
  graphics::WorldLink::install(&world);
  CameraRailer railer;
  railer.setRailFile(name);
  bool ok = true;
  for (int i = 0; i < keyframes && ok; ++i) {
    const float angle = static_cast<float>(i) * turn * 3.14159265f / 180.0f;
    const math::Vector forward(std::cos(angle), std::sin(angle), 0.0f);
    world.camera.setPosition(math::Position(math::Point(10.0f * i, 2.0f * i, 5.0f), forward, math::Vector(0, 0, 1)));
    ok = railer.writeKeyframe();
    for (int frame = 0; frame < 10; ++frame) {
      ticks += 25;
      clock.graphicsTick();
    }
  }
  const std::string path = railer.getRailPath();
  railer.closeRailFile();
  graphics::WorldLink::install(nullptr);
  return ok ? path : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: railseeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::filesystem::path home = folder / "home";
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  vesk_initpaths("railseeds");
  uint32_t ticks = 1000;
  SlowableClock clock([&ticks] { return ticks; });
  clock.setPaused(false);
  graphics::setEngineClock(&clock);
  int status = 0;
  for (const auto& [name, keyframes, turn] :
       std::vector<std::tuple<std::string, int, float>>{{"straight", 5, 0.0f}, {"turn", 8, 30.0f}, {"one", 1, 0.0f}}) {
    const std::string path = record(name, keyframes, turn, ticks, clock);
    std::error_code error;
    if (path.empty() || !std::filesystem::copy_file(path, folder / (name + ".rail"),
                                                     std::filesystem::copy_options::overwrite_existing, error)) {
      std::fprintf(stderr, "railseeds: could not record the rail %s\n", name.c_str());
      status = 1;
    }
  }
  graphics::setEngineClock(nullptr);
  std::filesystem::remove_all(home);
  return status;
}
