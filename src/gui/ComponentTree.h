#ifndef QV_GUI_COMPONENTTREE_H
#define QV_GUI_COMPONENTTREE_H

// The one object through which all GUI drawing and input pass. It holds
// every root ever created (newest first; a root is never removed) and the
// active ones, stacked: the top active root, activated last, is drawn last,
// takes untargeted input, is where targeted input is looked up and whose
// modes the mode operations switch. Root names are compared without regard
// to case.
//
// Each event first goes through the input translator (pointer targets,
// flyover, button notifications), then the quick help notes it, then it is
// given to the named component of the top root, or, untargeted, down the
// top root's region. A frame draws the active roots from the oldest up,
// the focused component over all of them, then, while a root that takes
// the mouse is active, the quick help, the tutorial overlay and the mouse
// cursor.
#include "event/EventHandler.h"
#include "gui/InputEventTranslator.h"
#include "gui/NamedRegion.h"
#include "gui/QuickHelp.h"
#include "util/Color.h"
#include "util/RCPtr.h"

#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

class ConsoleComponent;
class ScreenRegion;
class TutorialOverlay;

class ComponentTree : public event::EventHandler {
public:
  // Made on first use and registered with the dispatcher; lives to the end
  // of the process.
  static ComponentTree* getInstance();
  // Drops the tree and its roots; the next getInstance makes a new, empty
  // one (a test's clean start).
  static void resetInstance();

  ComponentTree(const ComponentTree&) = delete;
  ComponentTree& operator=(const ComponentTree&) = delete;
  ~ComponentTree() override;

  bool hasRoot(const std::string& rootName) const;
  // Creates the root with an empty region and activates it; false when the
  // name is taken.
  bool createRoot(const std::string& rootName, bool mouseRoot);
  // True only when the root's state changed. Activating puts the root on
  // top and posts GotRootActiveState with the name.
  bool setRootActiveState(const std::string& rootName, bool active);
  // False when there is no such root; else `active` says whether it is.
  bool getRootActiveState(const std::string& rootName, bool& active) const;
  // The region of the root created last; null before any.
  RCPtr<ScreenRegion> currentRootRegion() const;
  // Null when there is no such root; no reference is taken.
  ScreenRegion* regionWithName(const std::string& rootName) const;
  // Null (reported) while no root is active.
  RCPtr<ScreenRegion> topActiveRegion() const;
  bool hasActiveRegions() const { return !mActiveRegions.empty(); }

  void draw();
  bool handleEvent(Event& event) override;
  // How many presses of a mouse button or a key the player has made: what
  // the player said or did is told on the console line in the count it
  // came in.
  uint32_t playerActions() const { return mPlayerActions; }

  // Every root, active or not, every mode; null for an empty name.
  virtual ConsoleComponent* componentWithName(const std::string& name);
  virtual ConsoleComponent* findComponent(const std::string& name);
  virtual ConsoleComponent* focusedComponentConst();
  // The focused component of the top active root, or null.
  virtual ConsoleComponent* focusedComponent();

  // The named component as the requested type; a missing one, or one of
  // another type, ends the program.
  template <class T>
  T* crucialComponentPtrWithName(const std::string& name) {
    ConsoleComponent* found = findComponent(name);
    T* typed = found != nullptr ? dynamic_cast<T*>(found) : nullptr;
    if (typed == nullptr) reportMissingCrucial(name);
    return typed;
  }

  // The component under a GUI point in the top active root, or empty.
  std::string componentNameAt(float x, float y);

  // Makes every mode on the named mode's path current. With notifications
  // on, the branch left is announced hidden and the one entered visible.
  bool setActiveMode(const std::string& name);
  // Hides and drops the current mode of the region holding the named mode,
  // which must lie at least two levels down.
  bool setInactiveMode(const std::string& name);
  // Prepares the named mode's path, then goes back to the deepest current
  // mode, announcing nothing.
  bool refreshMode(const std::string& name);
  // The name (case counts) is on the top root's current mode path.
  bool isModeActive(const std::string& name);
  void enableModeNotifications() { mModeNotifications = true; }
  bool getModeNotifications() const { return mModeNotifications; }

  // Opacity of the active roots, the quick help and the tutorial overlay.
  void setAlpha(float alpha);

  // A box of text at (x, y) in GUI units, above the point (below it near the
  // top edge) and kept on the screen, with a line to the pointer unless the
  // pointer's x is negative; "|" separates lines. Draws inside the caller's
  // GUI drawing pass and uses none of the tree's state.
  void drawCallout(const std::string& text, float x, float y, float pointerX, float pointerY, Color textColor,
                   Color backgroundColor, float alpha);
  // The callout's lines: those "|" separates, each longer than `columns`
  // broken again at its last blank within them (a longer word is cut).
  static std::vector<std::string> calloutLines(const std::string& text, int columns);

  // The tutorial overlay to draw and fade, or null; not owned.
  void setTutorialOverlay(TutorialOverlay* overlay) { mTutorial = overlay; }
  TutorialOverlay* getTutorialOverlay() const { return mTutorial; }
  InputEventTranslator& getTranslator() { return mTranslator; }
  QuickHelp& getQuickHelp() { return mQuickHelp; }

private:
  using RootList = std::list<RCPtr<NamedRegion>>;

  ComponentTree();
  RootList::const_iterator findRoot(const std::string& rootName) const;
  std::deque<RCPtr<NamedRegion>>::iterator findActive(const std::string& rootName);
  bool hasRoots() const;
  bool routeEvent(Event& event);
  void drawRoots();
  void drawOverlays();
  [[noreturn]] static void reportMissingCrucial(const std::string& name);

  bool mModeNotifications = false;
  bool mDrawing = false;
  RootList mRootList;
  RootList::const_iterator mCurrentRoot;
  std::deque<RCPtr<NamedRegion>> mActiveRegions;
  InputEventTranslator mTranslator;
  QuickHelp mQuickHelp;
  TutorialOverlay* mTutorial = nullptr;
  uint32_t mPlayerActions = 0;
};

// The component under a GUI point: the focused component's own answer
// first, then the top active root's.
std::string componentNameAtGuiPoint(float x, float y);

#endif
