#ifndef QV_TESTS_GRAPHICS_TESTWORLD_H
#define QV_TESTS_GRAPHICS_TESTWORLD_H

#include "graphics/Camera.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/WorldLink.h"
#include "util/Position.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The world the engine reaches while it lives: a camera, a scenario name,
// the kept keyframe helpers and, when arena is set, rooms whose floors are
// rectangles in x and y, and visible objects by ID.
struct TestWorld : graphics::WorldLink {
  struct Room {
    float minX, minY, maxX, maxY;
  };

  TestWorld() { graphics::WorldLink::install(this); }
  ~TestWorld() override { graphics::WorldLink::install(nullptr); }
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  Camera& getCamera() override { return camera; }
  std::string getCurrentScenarioVMF() override { return scenario; }
  graphics::KeyframeHelper* addKeyframeHelper(const graphics::KeyframeHelper& helper) override {
    helpers.push_back(std::make_unique<graphics::KeyframeHelper>(helper));
    return helpers.back().get();
  }
  bool hasArena() override { return arena; }
  int getNumRooms() override { return static_cast<int>(rooms.size()); }
  int findRoomContaining(const math::Position& position) override {
    const math::Point& p = position.point();
    for (size_t i = 0; i < rooms.size(); ++i) {
      const Room& r = rooms[i];
      if (p.x >= r.minX && p.x <= r.maxX && p.y >= r.minY && p.y <= r.maxY) return static_cast<int>(i);
    }
    return -1;
  }
  bool getVisiblePosition(int objectID, math::Position& position) override {
    auto found = visibles.find(objectID);
    if (found == visibles.end()) return false;
    position = found->second;
    return true;
  }

  Camera camera;
  std::string scenario;
  bool arena = false;
  std::vector<Room> rooms;
  // The visible objects by ID, with their frames.
  std::map<int, math::Position> visibles;
  std::vector<std::unique_ptr<graphics::KeyframeHelper>> helpers;
};

#endif
