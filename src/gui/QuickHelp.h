#ifndef QV_GUI_QUICKHELP_H
#define QV_GUI_QUICKHELP_H

// Hover help: once the pointer has rested for more than `delay` seconds
// (of the simulation clock's real time) over a component, its help text
// comes up in a callout by the pointer and the component hears
// MouseMoveHelpStartNotify; the next mouse or UI activity takes it down
// with MouseMoveHelpStopNotify. Key presses are no activity.
#include <string>

struct Event;
class SlowableClock;

class QuickHelp {
public:
  static constexpr float kDefaultDelay = 0.65f;
  static constexpr float kNoActivity = -1.0f;

  QuickHelp();
  virtual ~QuickHelp() = default;

  // Never takes the event.
  virtual void noteEvent(const Event& event);
  // Opens and closes its own GUI drawing bracket.
  void draw();

  void setEnabled(bool enabled) { mEnabled = enabled; }
  bool isEnabled() const { return mEnabled; }
  void setAlpha(float alpha) { mAlpha = alpha; }
  float getAlpha() const { return mAlpha; }
  // Seconds; a value of 0 or less is reported and stored.
  void setDelay(float seconds);
  float getDelay() const { return mDelay; }
  bool isHelpShown() const { return mHelpShown; }
  const std::string& getHoveredName() const { return mHoveredName; }

  // The clock the idle time is read from; null is the clock of the process.
  void setClock(SlowableClock* clock) { mClock = clock; }
  // Forgets all activity, the help goes down without a notification (a
  // test's clean start).
  void reset();

private:
  float now() const;
  std::string helpText() const;

  float mDelay = kDefaultDelay;
  float mLastActivityTime = kNoActivity;
  std::string mHoveredName;
  float mPointerX = 0.0f;
  float mPointerY = 0.0f;
  bool mEnabled = true;
  bool mHelpShown = false;
  float mAlpha = 0.0f;
  SlowableClock* mClock = nullptr;
  class ConsoleComponent* mHoveredComponent = nullptr;
};

#endif
