#ifndef QV_TESTS_GRAPHICS_TESTHOST_H
#define QV_TESTS_GRAPHICS_TESTHOST_H

#include "graphics/EngineHost.h"

#include <string>
#include <vector>

// The engine's host while it lives: a window of the given size, GL error
// checks and message-logger lines kept in lists.
class TestHost : public graphics::EngineHost {
public:
  TestHost(int width = 640, int height = 480) : width(width), height(height) { graphics::EngineHost::install(this); }
  ~TestHost() override { graphics::EngineHost::install(nullptr); }
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  int getWindowWidth() const override { return width; }
  int getWindowHeight() const override { return height; }
  void printGLErrors(const std::string& location) override { checks.push_back(location); }
  void logMessage(const std::string& line) override { logged.push_back(line); }
  void* getProcAddress(const char*) override { return nullptr; }

  int width;
  int height;
  std::vector<std::string> checks;
  std::vector<std::string> logged;
};

#endif
