#ifndef QV_CONSOLEQV_CONSOLE_H
#define QV_CONSOLEQV_CONSOLE_H

#include "event/Event.h"
#include "event/EventHandler.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ConsoleToggler;

// The root of console mode: the singleton the shell creates at start-up,
// draws each console frame and destroys at shut-down. It builds the
// console's GUI by running the layout programs of "layouts" (every compiled
// class there but the layouts' base class), switches console modes on
// SetConsoleMode and SetConsoleModeInactive and queues the events the
// layouts bound to a mode, and runs the console command bound to a key on
// its KeyPress. It takes only what its toggler takes (opening and closing
// the console): the handlers after it see every other event.
class Console : public event::EventHandler {
public:
  // Made on first use; during its creation (while the layouts run) the
  // console under construction.
  static Console* getInstance();
  // Takes the console out of the dispatcher and deletes it.
  static void destroyInstance();
  static bool exists();

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console() override;

  bool handleEvent(Event& event) override;
  // The toggler's step, the console's frame, the GUI, the cursor of a
  // drag, the debug tree; GL errors are checked after each.
  void draw();
  // While the GUI drags something, the drag-cursor drawer in GUI mode
  // (nothing while none is set).
  void drawDragCursor();
  // What draws the cursor of a drag in progress: vehicle construction,
  // above the console, sets it at start-up. Answers the drawer it replaces;
  // null draws nothing.
  using DragCursorDrawer = void (*)();
  static DragCursorDrawer setDragCursorDrawer(DragCursorDrawer drawer);
  // How far the console is open (0 closed, 1 open): the opacity of the
  // active GUI, or over a match of the console's own root alone (the
  // match's screens keep theirs).
  void setOpenFraction(float fraction, bool consoleRootOnly = false);
  // In a match's frame, before its GUI is drawn: the toggler's step while
  // the console is open or moving over the match.
  void stepOverMatch();
  bool isOverMatch() const;
  float getOpenFraction() const { return mOpenFraction; }
  ConsoleToggler& getToggler() { return *mToggler; }
  long getFrames() const { return mFrames; }
  // When the console was made, just before its layouts ran: the start of
  // the console's creation for whoever times start-up.
  std::chrono::steady_clock::time_point getCreationTime() const { return mCreated; }

  // Queued, in the order added, whenever exactly that mode name is set.
  void addModeEvent(const std::string& modeName, const Event& event);
  const std::vector<Event>* modeEvents(const std::string& modeName) const;

  // Runs every layout program of "layouts" in byte order, each in a
  // borrowed machine; a program that does not load is reported and the
  // next one runs. The result of the last one run, false when none ran.
  static bool loadFromBSLICE();

private:
  Console();
  static void checkStep(int line);

  static DragCursorDrawer sDragCursorDrawer;

  static constexpr float kFadeTime = 0.4f;
  static constexpr float kPauseTime = 0.2f;

  std::map<std::string, std::vector<Event>> mModeEvents;
  std::unique_ptr<ConsoleToggler> mToggler;
  float mOpenFraction = 0.0f;
  long mFrames = 0;
  std::chrono::steady_clock::time_point mCreated = std::chrono::steady_clock::now();
};

#endif
