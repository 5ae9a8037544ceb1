#ifndef QV_APP_COUNTDOWN_H
#define QV_APP_COUNTDOWN_H

class vcButton;

// The count before a competition: the world stays paused for kLength
// seconds of frame time while the GUI root kLayoutName shows the seconds
// left on its button kButtonName; then the simulation clock restarts and
// the world runs. The in-game menu freezes the count and hides it.
class Countdown {
public:
  static constexpr float kLength = 3.0f;
  static constexpr const char* kLayoutName = "CountdownLayout";
  static constexpr const char* kButtonName = "CountdownButton";

  // Made on first use, never destroyed.
  static Countdown* getInstance();

  Countdown(const Countdown&) = delete;
  Countdown& operator=(const Countdown&) = delete;

  // A new count from the full length, unfrozen; pauses the world.
  void start();
  // One drawn frame: the count goes down by the frame step (seconds) unless
  // frozen. A missing or wrongly typed button ends the program.
  void update(float deltaSeconds);
  // Freezes the count and hides its layout; the time left is kept.
  void pause();
  // Unfreezes the count and shows its layout; the world is not touched.
  void resume();

  bool isCounting() const { return mCounting; }
  bool isPaused() const { return mPaused; }
  float getRemaining() const { return mRemaining; }

  // Back to the idle state, forgetting the button (for tests).
  void reset();

private:
  Countdown() = default;

  bool mCounting = false;
  bool mPaused = false;
  float mRemaining = 0.0f;
  vcButton* mButton = nullptr;  // looked up on first use, not owned
};

#endif
