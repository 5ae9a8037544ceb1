#ifndef QV_TESTS_CONSOLEQV_FAKESHELLHOST_H
#define QV_TESTS_CONSOLEQV_FAKESHELLHOST_H

#include "consoleqv/ConsoleShellHost.h"

#include <functional>

namespace qvtest {

// The shell as the console sees it, installed while it lives: each answer
// is the function the test sets; an unset one draws nothing and answers 0
// (or refuses the gamma), as with no shell at all.
class FakeShellHost : public ConsoleShellHost {
public:
  FakeShellHost() : mSaved(install(this)) {}
  ~FakeShellHost() override { install(mSaved); }
  FakeShellHost(const FakeShellHost&) = delete;
  FakeShellHost& operator=(const FakeShellHost&) = delete;

  void drawFrame() override {
    if (onDrawFrame) onDrawFrame();
  }
  void drawGameFrame() override {
    if (onDrawGameFrame) onDrawGameFrame();
  }
  int getGameMode() override { return onGameMode ? onGameMode() : 0; }
  float getGamma() override { return onGetGamma ? onGetGamma() : 0.0f; }
  bool setGamma(float gamma) override { return onSetGamma && onSetGamma(gamma); }

  std::function<void()> onDrawFrame;
  std::function<void()> onDrawGameFrame;
  std::function<int()> onGameMode;
  std::function<float()> onGetGamma;
  std::function<bool(float)> onSetGamma;

private:
  ConsoleShellHost* mSaved;
};

}  // namespace qvtest

#endif
