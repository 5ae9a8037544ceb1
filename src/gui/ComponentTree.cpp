/*
 * Keeps the named roots that screens are built in and a stack of the active ones, the latest
 * activated in front. Events come from the dispatcher through handleEvent and go to the front
 * root, or to the component they name in it. Drawing runs from the back of the stack to the front,
 * then the focused component, then the overlays. Mode changes walk a slash-separated path through
 * the front root and send hidden and visible notices where the new path leaves the old.
 * getInstance registers the tree with the dispatcher and the destructor takes it out again.
 */
#include "gui/ComponentTree.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "event/SDLMouse.h"
#include "gui/Alphabet.h"
#include "gui/ConsoleComponent.h"
#include "gui/GuiDrawer.h"
#include "gui/EngineAccess.h"
#include "gui/GuiModeBracket.h"
#include "gui/MouseCursor.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "gui/TutorialOverlay.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

#include <strings.h>

#include <algorithm>
#include <vector>

namespace {

const std::string kNoText;
const char kPathSeparator[] = "/";
const char kLineSeparator[] = "|";

// The callout's font, margins and screen limits, in GUI units.
constexpr int kCalloutFont = 1;
// Each pad is twice the text's offset, 100 for 50 and 60 for 30, which gives equal margins on
// opposite sides. Change them together.
constexpr float kCalloutPadWidth = 100.0f;
constexpr float kCalloutPadHeight = 60.0f;
constexpr float kCalloutTextLeft = 50.0f;
constexpr float kCalloutTextTop = 30.0f;
constexpr float kCalloutGap = 200.0f;
constexpr float kCalloutRightLimit = 7950.0f;
constexpr float kCalloutLeftMargin = 50.0f;
constexpr int kCalloutLineWidth = 2;
constexpr int kCalloutBoxLineWidth = 1;

// Never destroyed at exit: the dispatcher it is registered with may be
// gone by then. Only resetInstance ends it.
ComponentTree*& instance() {
  static ComponentTree* tree = nullptr;
  return tree;
}

// Root names ignore case; component and mode names do not go through this comparison.
bool rootNamesEqual(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The number is a label that tells the checks apart in the error text, so each call here passes
// its own.
void checkGL(int line) { gui::checkGLErrors("ComponentTree line " + std::to_string(line)); }

// Puts a flag back on every way out of a scope.
class FlagRestore {
public:
  // The old value is saved before the flag changes, so nested scopes unwind to the value of the
  // scope around them.
  FlagRestore(bool& flag, bool during) : mFlag(flag), mSaved(flag) { mFlag = during; }
  ~FlagRestore() { mFlag = mSaved; }
  FlagRestore(const FlagRestore&) = delete;
  FlagRestore& operator=(const FlagRestore&) = delete;

private:
  bool& mFlag;
  bool mSaved;
};

// Hides a component for a scope and gives it back its own hidden flag.
class HiddenForScope {
public:
  // Null is allowed and makes the scope do nothing. The pointer is a plain one, so the component
  // has to outlive the scope.
  explicit HiddenForScope(ConsoleComponent* component)
      : mComponent(component), mWasHidden(component != nullptr && component->isHidden()) {
    if (mComponent != nullptr) mComponent->setHidden(true);
  }
  ~HiddenForScope() {
    if (mComponent != nullptr) mComponent->setHidden(mWasHidden);
  }
  HiddenForScope(const HiddenForScope&) = delete;
  HiddenForScope& operator=(const HiddenForScope&) = delete;

private:
  ConsoleComponent* mComponent;
  bool mWasHidden;
};

// Works on its own copy of the colour: an alpha of 200 at 0.5 becomes 100, and the caller's colour
// keeps 200.
Color scaledAlpha(Color color, float alpha) {
  color.setAlpha(static_cast<unsigned>(gui::truncateToInt(static_cast<float>(color.getAlpha()) * alpha)));
  return color;
}

}  // namespace

ComponentTree* ComponentTree::getInstance() {
  ComponentTree*& tree = instance();
  if (tree == nullptr) {
    tree = new ComponentTree;
    // The tree is registered once it is fully built, so the dispatcher cannot offer events to a
    // half-made one.
    EventDispatcher::addHandler(tree, EventDispatcher::kPriorityScreens);
  }
  return tree;
}

// The pointer is cleared after the delete, so code that runs during destruction and asks for the
// instance gets the old tree and does not start a new one. Pointers to the tree taken earlier are
// dead afterwards.
void ComponentTree::resetInstance() {
  ComponentTree*& tree = instance();
  delete tree;
  tree = nullptr;
}

// The end position stands for "no current root", which currentRootRegion checks before it follows
// the iterator.
ComponentTree::ComponentTree() : mCurrentRoot(mRootList.end()) {}

// The dispatcher must not offer events to a tree that is gone.
ComponentTree::~ComponentTree() {
  EventDispatcher::removeHandler(this);
  mActiveRegions.clear();
  mRootList.clear();
}

ComponentTree::RootList::const_iterator ComponentTree::findRoot(const std::string& rootName) const {
  return std::find_if(mRootList.begin(), mRootList.end(),
                      [&](const RCPtr<NamedRegion>& root) { return rootNamesEqual(root->getName(), rootName); });
}

std::deque<RCPtr<NamedRegion>>::iterator ComponentTree::findActive(const std::string& rootName) {
  return std::find_if(mActiveRegions.begin(), mActiveRegions.end(),
                      [&](const RCPtr<NamedRegion>& root) { return rootNamesEqual(root->getName(), rootName); });
}

// Logs an error as well as answering, so the lookups that use it as a guard also report being
// called too early.
bool ComponentTree::hasRoots() const {
  if (!mRootList.empty()) return true;
  ErrorLog::suspend(__FILE__, __LINE__, "rootList.size() > 0");
  return false;
}

bool ComponentTree::hasRoot(const std::string& rootName) const { return findRoot(rootName) != mRootList.end(); }

// The new root becomes the current one and goes active in front of the others. It must be in
// mRootList before setRootActiveState, which looks it up there.
bool ComponentTree::createRoot(const std::string& rootName, bool mouseRoot) {
  if (hasRoot(rootName)) return false;
  RCPtr<NamedRegion> root(new NamedRegion(mouseRoot));
  root->setName(rootName);
  mRootList.push_front(root);
  mCurrentRoot = mRootList.begin();
  setRootActiveState(rootName, true);
  return true;
}

// Deactivating takes a root off the stack but leaves it in mRootList, so it can be activated
// again. False means nothing changed: the name is unknown or the root is already in the wanted
// state. Activating a root that is already active does not bring it to the front.
bool ComponentTree::setRootActiveState(const std::string& rootName, bool active) {
  auto entry = findActive(rootName);
  if (!active) {
    if (entry == mActiveRegions.end()) return false;
    mActiveRegions.erase(entry);
    return true;
  }
  auto root = findRoot(rootName);
  if (root == mRootList.end() || entry != mActiveRegions.end()) return false;
  mActiveRegions.push_front(*root);
  EventDispatcher::addEvent(Event(EvGotRootActiveState, kNoText, kNoText, 0, 0, 0, 0, 0.0f, rootName));
  return true;
}

// False means there is no such root, and active is then left untouched; an inactive root gives
// true with active set to false.
bool ComponentTree::getRootActiveState(const std::string& rootName, bool& active) const {
  if (!hasRoot(rootName)) return false;
  active = std::any_of(mActiveRegions.begin(), mActiveRegions.end(),
                       [&](const RCPtr<NamedRegion>& root) { return rootNamesEqual(root->getName(), rootName); });
  return true;
}

RCPtr<ScreenRegion> ComponentTree::currentRootRegion() const {
  if (mCurrentRoot == mRootList.end()) {
    ErrorLog::suspend(__FILE__, __LINE__, "currentRoot != rootList.end()");
    return RCPtr<ScreenRegion>();
  }
  return (*mCurrentRoot)->getRegion();
}

ScreenRegion* ComponentTree::regionWithName(const std::string& rootName) const {
  auto root = findRoot(rootName);
  return root != mRootList.end() ? (*root)->getRegion().get() : nullptr;
}

// The counted reference keeps the region alive for the caller, even if handling an event takes its
// root off the stack meanwhile.
RCPtr<ScreenRegion> ComponentTree::topActiveRegion() const {
  if (mActiveRegions.empty()) {
    ErrorLog::suspend(__FILE__, __LINE__, "activeRegions.size() > 0");
    return RCPtr<ScreenRegion>();
  }
  return mActiveRegions.front()->getRegion();
}

void ComponentTree::draw() {
  // A component's drawing may lead back here; the inner call returns, so a frame is not drawn
  // inside itself.
  if (mDrawing) return;
  const FlagRestore drawing(mDrawing, true);
  const bool mouseActive = std::any_of(mActiveRegions.begin(), mActiveRegions.end(),
                                       [](const RCPtr<NamedRegion>& root) { return root->isMouseRoot(); });
  if (mActiveRegions.empty()) {
    SDLMouse::getInstance()->setRelativeMode();
    return;
  }
  if (mouseActive) SDLMouse::getInstance()->clearRelativeMode();
  ConsoleComponent* focused = focusedComponent();
  {
    // Hides the focused component while the roots draw, so that it appears once, on top of them.
    // The scope ends before its own draw below, which gives back its flag: a component that was
    // already hidden stays hidden.
    const HiddenForScope leftOut(focused);
    drawRoots();
  }
  if (focused != nullptr) {
    {
      const GuiModeBracket bracket;
      checkGL(229);
      focused->draw();
      checkGL(232);
      Alphabet::getInstance()->drawQueued();
      checkGL(234);
    }
    checkGL(236);
  }
  if (mouseActive) drawOverlays();
}

void ComponentTree::drawRoots() {
  // By index, from the oldest up: a component's drawing may change the
  // stack, and each root is held while it draws.
  for (size_t i = mActiveRegions.size(); i-- > 0;) {
    // With three roots i runs 2, 1, 0. If drawing the first of them leaves a single root on the
    // stack, index 1 is past the end and is skipped.
    if (i >= mActiveRegions.size()) continue;
    const RCPtr<ScreenRegion> region = mActiveRegions[i]->getRegion();
    {
      const GuiModeBracket bracket;
      checkGL(208);
      region->draw();
      checkGL(212);
      // Queued text is drawn root by root, not once at the end, so a root in front can cover the
      // text of those behind it.
      Alphabet::getInstance()->drawQueued();
      checkGL(216);
    }
    // Stands outside the inner scope, so it also sees errors raised while the bracket ends.
    checkGL(220);
  }
}

// The cursor comes last so that it lies over the quick help and the tutorial. draw calls this just
// while a mouse root is active.
void ComponentTree::drawOverlays() {
  mQuickHelp.draw();
  if (mTutorial != nullptr) mTutorial->draw();
  checkGL(247);
  {
    const GuiModeBracket bracket;
    checkGL(251);
    MouseCursor::getInstance()->draw();
    checkGL(253);
  }
  checkGL(255);
}

bool ComponentTree::handleEvent(Event& event) {
  // Counted before the event is translated or routed, so whatever the press sets off already sees
  // the new number. CommandConsole relies on this to tell a failure of this action from an older
  // one.
  if (event.type == EvMouseDownLeft || event.type == EvMouseDownRight || event.type == EvKeyPress) ++mPlayerActions;
  // Translation and routing work on the copy, so their changes do not reach the dispatcher's
  // event.
  Event copy(event);
  mQuickHelp.setEnabled(!mActiveRegions.empty());
  bool taken = false;
  if (!mActiveRegions.empty()) {
    // An event the translator takes ends here: it is neither routed nor checked for a root change.
    if (mTranslator.translate(copy)) return true;
    mQuickHelp.noteEvent(copy);
    taken = routeEvent(copy);
  }
  // Stands outside the test for active roots, because this event must also work on an empty stack,
  // to bring up the first root. Coming after the routing, it lets the old front root see the event
  // before the stack changes.
  if (copy.type == EvSetRootActiveState) setRootActiveState(copy.s, copy.i != 0);
  return taken;
}

bool ComponentTree::routeEvent(Event& event) {
  const RCPtr<ScreenRegion> top = topActiveRegion();
  if (!top) return false;
  if (event.target.empty()) return top->handleEvent(event);
  ConsoleComponent* target = top->componentWithNameConst(event.target);
  // The pointer left a component that a root opened since covers (the tab
  // that opened help): it lets go of its hover all the same, or it stays
  // lit once that root closes.
  if (target == nullptr && event.type == EvMouseMoveFlyoff) target = componentWithName(event.target);
  return target != nullptr && target->handleEvent(event);
}

ConsoleComponent* ComponentTree::componentWithName(const std::string& name) {
  if (!hasRoots() || name.empty()) return nullptr;
  // Searches inactive roots as well, newest first since createRoot adds at the front, so a name
  // used in two roots finds the newer one's component.
  for (const RCPtr<NamedRegion>& root : mRootList) {
    if (ConsoleComponent* found = root->getRegion()->componentWithNameConst(name)) return found;
  }
  return nullptr;
}

ConsoleComponent* ComponentTree::findComponent(const std::string& name) { return componentWithName(name); }

ConsoleComponent* ComponentTree::focusedComponentConst() {
  if (!hasRoots()) return nullptr;
  const RCPtr<ScreenRegion> top = topActiveRegion();
  return top ? top->focusedComponent() : nullptr;
}

ConsoleComponent* ComponentTree::focusedComponent() {
  if (!hasRoots()) return nullptr;
  const RCPtr<ScreenRegion> top = topActiveRegion();
  return top ? top->focusedComponentConst() : nullptr;
}

std::string ComponentTree::componentNameAt(float x, float y) {
  if (!hasRoots()) return std::string();
  const RCPtr<ScreenRegion> top = topActiveRegion();
  return top ? top->componentNameAt(x, y) : std::string();
}

std::string componentNameAtGuiPoint(float x, float y) {
  ComponentTree* tree = ComponentTree::getInstance();
  // The focused component is drawn over the roots, so it is asked first; the front root answers
  // where it has nothing at the point.
  if (ConsoleComponent* focused = tree->focusedComponent()) {
    std::string name = focused->componentNameAt(x, y);
    if (!name.empty()) return name;
  }
  return tree->componentNameAt(x, y);
}

// Compares the new path with the current one level by level. From "main/play/map" to
// "main/help/keys", main is kept, play gets one hidden notice, and help and keys are each made
// current and told they are visible. A name without a path changes nothing.
bool ComponentTree::setActiveMode(const std::string& name) {
  if (!hasRoots()) return false;
  const RCPtr<ScreenRegion> top = topActiveRegion();
  if (!top) return false;
  std::string newPath;
  if (!top->findModePath(name, newPath)) return false;
  // Posted ahead of the walk, so it goes out even when the mode is already active.
  if (!name.empty()) EventDispatcher::addEvent(Event(EvHelpSelection, name, kNoText, 0, 0, 0, 0, 0.0f, name));
  std::vector<std::string> newTokens;
  std::vector<std::string> oldTokens;
  tokenize(newPath, kPathSeparator, newTokens);
  tokenize(top->currentModePath(), kPathSeparator, oldTokens);

  RCPtr<ScreenRegion> region = top;
  bool diverged = false;
  for (size_t i = 0; i < newTokens.size(); ++i) {
    const std::string& tok = newTokens[i];
    // Beyond the old path's end old is empty: going from "main" to "main/help" diverges at help
    // with no old mode to hide.
    const std::string& old = i < oldTokens.size() ? oldTokens[i] : kNoText;
    if (!region) {
      ErrorLog::suspend(__FILE__, __LINE__, "!!newRegion");
      return false;
    }
    RCPtr<RegionMode> mode;
    // Once the paths have parted, equal names no longer count as equal modes: in "a/x" and "b/x"
    // the two x belong to different parents.
    if (!diverged && tok == old) {
      mode = region->modeWithName(tok);
    } else {
      if (!diverged) {
        diverged = true;
        if (mModeNotifications && !old.empty()) {
          const RCPtr<RegionMode> oldMode = region->modeWithName(old);
          if (!oldMode) {
            ErrorLog::suspend(__FILE__, __LINE__, "!!oldRegion");
            return false;
          }
          oldMode->sendHidden();
        }
      }
      mode = region->getOrCreateMode(tok);
      if (mModeNotifications) region->sendVisibleToCurrent();
    }
    if (!mode) {
      ErrorLog::suspend(__FILE__, __LINE__, "!!newRM");
      return false;
    }
    // A mode without a sub-region gives null here, which is fine after the last token; if more
    // tokens follow, the check at the top of the loop reports it.
    region = mode->getSubRegion();
  }
  // Modes below the last one named are not in the path, so they get their visible notices here.
  // Without a divergence nothing became visible and nothing is sent.
  if (region && diverged && mModeNotifications) region->sendVisibleDeep();
  return true;
}

// Clears the mode of the region that holds the named one. A top-level mode is refused, so the
// front root keeps a mode at its first level.
bool ComponentTree::setInactiveMode(const std::string& name) {
  if (!hasRoots()) return false;
  const RCPtr<ScreenRegion> top = topActiveRegion();
  if (!top) return false;
  std::string path;
  if (!top->findModePath(name, path)) return false;
  std::vector<std::string> tokens;
  tokenize(path, kPathSeparator, tokens);
  if (tokens.size() <= 1) {
    ErrorLog::printError("ComponentTree::setInactiveMode(%s): Mode must be at least two levels down in hierarchy.\n",
                         name.c_str());
    return false;
  }
  RCPtr<ScreenRegion> region = top;
  // Stops one token short: for "main/play/map" it walks main and play and ends in the region that
  // holds map.
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    const RCPtr<RegionMode> mode = region->modeWithName(tokens[i]);
    region = mode ? mode->getSubRegion() : RCPtr<ScreenRegion>();
    if (!region) return false;
  }
  // Must come before clearMode, since the notice goes to the mode that is still current.
  region->sendHiddenFromCurrent();
  region->clearMode();
  return true;
}

// Switches to the named mode and back to the deepest current one, with notices off so that
// components are not told of a change that is undone at once. EvHelpSelection is still posted for
// both steps. If the first step fails, the second is not tried.
bool ComponentTree::refreshMode(const std::string& name) {
  if (!hasRoots()) return false;
  const RCPtr<ScreenRegion> top = topActiveRegion();
  if (!top) return false;
  std::vector<std::string> tokens;
  tokenize(top->currentModePath(), kPathSeparator, tokens);
  if (tokens.empty()) {
    ErrorLog::suspend(__FILE__, __LINE__, "tokenIndex >= 0");
    return false;
  }
  const std::string last = tokens.back();
  const FlagRestore quiet(mModeNotifications, false);
  return setActiveMode(name) && setActiveMode(last);
}

// True for a mode at any level of the current path, not just the deepest; the comparison is exact,
// case included.
bool ComponentTree::isModeActive(const std::string& name) {
  if (!hasRoots()) return false;
  const RCPtr<ScreenRegion> top = topActiveRegion();
  if (!top) return false;
  std::vector<std::string> tokens;
  tokenize(top->currentModePath(), kPathSeparator, tokens);
  return std::find(tokens.begin(), tokens.end(), name) != tokens.end();
}

// Reaches the roots active now; one activated later keeps the alpha it has.
void ComponentTree::setAlpha(float alpha) {
  for (const RCPtr<NamedRegion>& root : mActiveRegions) root->getRegion()->setAlpha(alpha);
  mQuickHelp.setAlpha(alpha);
  if (mTutorial != nullptr) mTutorial->setAlpha(alpha);
}

std::vector<std::string> ComponentTree::calloutLines(const std::string& text, int columns) {
  std::vector<std::string> given;
  tokenize(text, kLineSeparator, given);
  // At least one column, so that each pass of the loop below removes a character and it ends.
  const size_t limit = columns > 1 ? static_cast<size_t>(columns) : 1;
  std::vector<std::string> lines;
  for (std::string line : given) {
    while (line.size() > limit) {
      // The last blank that leaves the head within the limit; a word longer
      // than the limit is cut at it.
      size_t cut = line.rfind(' ', limit);
      size_t next = cut + 1;
      // With no blank found, next has wrapped round to 0 and must be replaced, or nothing would be
      // erased. A blank at 0 would give an empty line, so it is treated the same: "abcdefghijkl"
      // becomes "abcdefghij" and "kl".
      if (cut == std::string::npos || cut == 0) {
        cut = limit;
        next = limit;
      }
      lines.push_back(line.substr(0, cut));
      line.erase(0, next);
    }
    lines.push_back(line);
  }
  return lines;
}

void ComponentTree::drawCallout(const std::string& text, float x, float y, float pointerX, float pointerY,
                                Color textColor, Color backgroundColor, float alpha) {
  Alphabet* font = Alphabet::getInstance();
  // The widest line the screen has room for, in the font's columns.
  const float room = kCalloutRightLimit - kCalloutLeftMargin - kCalloutPadWidth;
  const float column = font->textWidth(1, kCalloutFont);
  // A first estimate from one column's width: 7800 units of room at 90 a column give 86. The loop
  // then corrects it by the font's own measure, as several columns need not be exactly that many
  // times one.
  int columns = column > 0.0f ? static_cast<int>(room / column) : 1;
  while (columns > 1 && font->textWidth(columns, kCalloutFont) > room) --columns;
  const std::vector<std::string> lines = calloutLines(text, columns);
  float maxWidth = 0.0f;
  for (const std::string& line : lines) {
    maxWidth = std::max(maxWidth, font->textWidth(static_cast<int>(line.size()), kCalloutFont));
  }
  const float lineHeight = font->cellHeight(kCalloutFont);
  const float height = static_cast<float>(lines.size()) * lineHeight + kCalloutPadHeight;
  const float width = maxWidth + kCalloutPadWidth;
  float top = y - height - kCalloutGap;
  // No room above, so the box goes below the point: with y 500 and a height of 400, the top would
  // be -100 and becomes 700.
  if (top < 0.0f) top = y + kCalloutGap;
  float left = x - width * 0.5f;
  // The right limit is applied first and the left margin last, so a box near the left edge starts
  // at the margin: x 300 with a width of 1000 gives -200, which becomes 50.
  if (left + width > kCalloutRightLimit) left = kCalloutRightLimit - width;
  if (left < 0.0f) left = kCalloutLeftMargin;
  const float right = left + width;
  const float bottom = top + height;

  GuiDrawer drawer;
  backgroundColor = scaledAlpha(backgroundColor, alpha);
  // A negative pointerX asks for a callout without a pointer line.
  if (!(pointerX < 0.0f)) {
    // The line starts at the side facing the pointer, or at the middle when the pointer lies
    // within the box's span: for a box from 1000 to 2000, a pointer at 2500 gives 2000 and one at
    // 1600 gives 1500.
    const float anchorX = pointerX > right ? right : (pointerX < left ? left : left + width * 0.5f);
    const float anchorY = pointerY > bottom ? bottom : (pointerY < top ? top : top + height * 0.5f);
    drawer.drawLine(anchorX, anchorY, pointerX, pointerY, backgroundColor, kCalloutLineWidth);
  }
  // Drawn after the pointer line, so the box lies over the line's start; the outline follows the
  // fill for the same reason.
  drawer.drawRectangle(left, top, right, bottom, backgroundColor, true, kCalloutBoxLineWidth);
  drawer.drawRectangle(left, top, right, bottom, scaledAlpha(textColor, alpha), false, kCalloutBoxLineWidth);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Takes the unscaled text colour, because alpha is passed along with it; a colour already
    // scaled would be faded twice.
    font->drawString(lines[i], left + kCalloutTextLeft, top + kCalloutTextTop + static_cast<float>(i) * lineHeight,
                     textColor, alpha, kCalloutFont);
  }
}

// Goes to fatalError, for callers that cannot go on without the component; a component of the
// wrong type is reported in the same words as a missing one.
void ComponentTree::reportMissingCrucial(const std::string& name) {
  ErrorLog::fatalError(
      "ComponentTree::crucialComponentPtrWithName(): Couldn't find component of correct type with name: [%s].\n",
      name.c_str());
}
