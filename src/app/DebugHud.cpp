// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "app/DebugHud.h"

#include "app/DebugConsole.h"
#include "app/DebugMsgCommand.h"
#include "app/GLDisplayManager.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "graphics/EngineClock.h"
#include "graphics/GLState.h"
#include "consoleqv/ConsoleToggler.h"
#include "gui/Alphabet.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/EditField.h"
#include "gui/GuiMode.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/SlowableClock.h"
#include "util/XMsg.h"

#include <cstdio>

namespace {

constexpr int kWhite = 8;
constexpr int kSlotColor = 0;
constexpr int kLargeFont = 2;
constexpr float kTextScale = 1.0f;
const char kShowFlag[] = "drawDebugHUD";
const char kExtendedFlag[] = "drawExtendedHUD";
const char kCommandConsole[] = "CommandConsole";
// The bars' space is 480 units high; they stand this far above the line.
constexpr int kGraphHeight = 480;
constexpr int kLineMargin = 2;

// Where the graph's bars stand: above the console's command line while the
// console is shown, at the bottom of the screen otherwise.
int graphBaseline() {
  ComponentTree* tree = ComponentTree::getInstance();
  bool shown = false;
  if (!tree->getRootActiveState(ConsoleToggler::kLayoutRoot, shown) || !shown) return 0;
  auto* console = dynamic_cast<CommandConsole*>(tree->findComponent(kCommandConsole));
  if (console == nullptr || console->isHidden() || console->commandField() == nullptr) return 0;
  // Positions here run downward, so position plus height is the console's lower edge, and taking
  // off the field's height gives the top of the command line.
  const float top = console->getPosition().point().z + console->getHeight() - console->commandField()->getHeight();
  const float below = gui::kScreenHeight - top;
  if (below <= 0.0f) return 0;
  // Scales the strip below that top into the graph's 480 units: a twelfth of the screen gives 40,
  // and the margin of 2 makes 42.
  return static_cast<int>(below / gui::kScreenHeight * static_cast<float>(kGraphHeight)) + kLineMargin;
}
// A frame of this many milliseconds fills a bar of the frame-time graph.
constexpr float kGraphFullFrameMs = 100.0f;
constexpr float kMillisecondsPerSecond = 1000.0f;

// The command lives as long as the program; it registers itself.
DebugMsg sDebugMsgCommand;

}  // namespace

std::string ParticleCountFunctor::getText() {
  ParticleSystemManager* particles = ParticleSystemManager::getInstance();
  const int total = particles->getTotalParticles();
  const int systems = particles->getNumSystems();
  return XMsg("PARTICLE_HUD", xargHelper<int>("particles", total), xargHelper<int>("systems", systems)).str();
}

// Assigning a fresh object clears the fields in place, so the pointers that the read-out's
// functors hold to this FrameRate stay valid.
void FrameRate::restart() { *this = FrameRate(); }

// The first call only sets the starting times, because a frame's length needs two times. With
// calls at 0, 50 and so on up to 500, ten frames are counted, and the last one closes the window:
// 10 * 1000 / 500 is 20.0 frames per second.
void FrameRate::frame(int32_t milliseconds) {
  if (!mStarted) {
    mStarted = true;
    mWindowStart = milliseconds;
    mPrevious = milliseconds;
    return;
  }
  mLastFrame = milliseconds - mPrevious;
  mPrevious = milliseconds;
  ++mFrames;
  const int32_t elapsed = milliseconds - mWindowStart;
  if (elapsed >= kWindowMilliseconds) {
    mFramesPerSecond = static_cast<float>(mFrames) * kMillisecondsPerSecond / static_cast<float>(elapsed);
    mFrames = 0;
    mWindowStart = milliseconds;
  }
}

std::string FrameRateFunctor::getText() {
  if (mRate->framesPerSecond() <= 0.0f) return "FPS: --";
  char text[32];
  std::snprintf(text, sizeof text, "FPS: %.1f", static_cast<double>(mRate->framesPerSecond()));
  return text;
}

std::string FrameTimeFunctor::getText() { return "Frame: " + std::to_string(mRate->lastFrameMilliseconds()) + " ms"; }

// Takes ownership of the functor, which must come from new, and destroys the one held before.
// Since an item's ID is the functor's address, this also gives the item a new ID.
void DebugHud::Item::setFunctor(DebugHudFunctor* functor, const Color& color, Showing showing) {
  mFunctor.reset(functor);
  mColor = color;
  mShowing = showing;
}

void DebugHud::Item::update() {
  if (mFunctor) mFunctor->getText();
}

void DebugHud::Item::draw() {
  if (!mFunctor) return;
  const Color color = mFunctor->getColor(mColor);
  Alphabet::getInstance()->queueString(mFunctor->getText(), mX, mY, color, kTextScale, kLargeFont);
}

// Destroying the functor makes the slot's ID null. The free set then holds a reference of its own,
// so the slot outlives its place in the shown list and can be used again.
void DebugHud::AutoItem::leaveShownList() {
  mFunctor.reset();
  mHud.mFree.insert(RCPtr<Item>(this));
}

void DebugHud::LeftItem::draw() {
  if (!mFunctor) return;
  std::string text = mFunctor->getText();
  const int size = mHud.fitText(text);
  const Color color = mFunctor->getColor(mColor);
  Alphabet::getInstance()->queueString(text, mX, mY, color, kTextScale, size);
}

void DebugHud::RightItem::draw() {
  if (!mFunctor) return;
  std::string text = mFunctor->getText();
  const int size = mHud.fitText(text);
  const int length = static_cast<int>(text.size());
  // The width depends just on the length and the size, so the start is worked out again only when
  // one of them changes. In a 640 pixel window the right edge is 630, and a text 100 pixels wide
  // starts at 530.
  if (size != mSize || length != mLength) {
    mSize = size;
    mLength = length;
    mDrawX = mX - static_cast<int>(Alphabet::getInstance()->textWidthPixels(length, size));
  }
  const Color color = mFunctor->getColor(mColor);
  Alphabet::getInstance()->queueString(text, mDrawX, mY, color, kTextScale, size);
}

DebugHud::DebugHud() : mSlowMotion(XMsg("SLOWMOTION").str(), Color(kWhite)) {
  GLDisplayManager* display = GLDisplayManager::getInstance();
  const int width = display->getWidth();
  const int height = display->getHeight();
  Alphabet* font = Alphabet::getInstance();
  mRowStep = static_cast<int>(font->cellHeightPixels(kLargeFont) + static_cast<float>(mRowSpacing));
  mRightX = width - mLeftMargin;
  // The last row must leave a whole row step and the margin below its top. With a height of 480
  // and a step of 18 this is 460, so rows start at 2, 20 and so on to 452: 26 in each column.
  mLastRowY = height - (mRowStep + mTopMargin);
  const float lineWidth = static_cast<float>(width / 2 - mLeftMargin);
  for (int size = 0; size < Alphabet::kSizeCount; ++size) {
    // Finds the most characters that fit in half the window less the margin. At 640 pixels the
    // line is 310 wide, so with 16 pixels a character 19 fit, as 20 would need 320.
    int count = 0;
    while (font->textWidthPixels(count + 1, size) <= lineWidth) ++count;
    mCharsPerLine.push_back(count);
  }
  // A row step below 1 would never reach the last row.
  if (mRowStep < 1) return;
  for (int y = mTopMargin; y <= mLastRowY; y += mRowStep) {
    mFree.insert(RCPtr<Item>(new LeftItem(*this, mLeftMargin, y, Color(kSlotColor))));
    mFree.insert(RCPtr<Item>(new RightItem(*this, mRightX, y, Color(kSlotColor))));
  }
}

DebugHud::~DebugHud() {
  // The graph's state is shared by the whole program, so it is cleared only if this HUD's read-out
  // was using it.
  if (mReadoutExtended) DebugConsole::reset();
  // The shown slots would go back into the free set while it is emptied.
  mShown.clear();
  mFree.clear();
}

DebugHud::ItemID DebugHud::addAutoItem(const DebugHudFunctor& functor, const Color& color, Showing showing) {
  if (mFree.empty()) return nullptr;
  // The free set is ordered by x and then y, so its first slot is the next to fill. The local
  // reference keeps the slot alive while it changes containers.
  RCPtr<Item> slot = *mFree.begin();
  mFree.erase(mFree.begin());
  slot->setFunctor(functor.clone(), color, showing);
  mShown.push_back(slot);
  return slot->id();
}

DebugHud::ItemID DebugHud::addItem(const DebugHudFunctor& functor, int x, int y, const Color& color) {
  RCPtr<Item> item(new Item(*this, x, y, color));
  item->setFunctor(functor.clone(), color);
  mShown.push_back(item);
  return item->id();
}

DebugHud::Item* DebugHud::findItem(ItemID id) const {
  if (id == nullptr) return nullptr;
  for (const RCPtr<Item>& item : mShown) {
    if (item->id() == id) return item.get();
  }
  return nullptr;
}

bool DebugHud::removeItem(ItemID id) {
  if (id == nullptr) return false;
  for (auto it = mShown.begin(); it != mShown.end(); ++it) {
    if ((*it)->id() != id) continue;
    // The extra reference keeps the item alive past the erase. The ID must not be used afterwards,
    // since a column slot destroys its functor here and a plain item goes with its last reference.
    RCPtr<Item> item = *it;
    item->leaveShownList();
    mShown.erase(it);
    return true;
  }
  return false;
}

// Tries the sizes from the largest down and takes the first whose limit holds the text. With
// limits of 38, 25 and 19 characters for sizes 0, 1 and 2, a text of 22 gets size 1, and one of 50
// is cut to 38 in the caller's string and gets size 0.
int DebugHud::fitText(std::string& text) const {
  const int length = static_cast<int>(text.size());
  for (int size = static_cast<int>(mCharsPerLine.size()) - 1; size >= 0; --size) {
    if (mCharsPerLine[static_cast<size_t>(size)] >= length) return size;
  }
  text.resize(static_cast<size_t>(mCharsPerLine.front()));
  return 0;
}

DebugHud::ItemID DebugHud::addRightColumnItem(const DebugHudFunctor& functor, int row) {
  // The same positions as the constructor's rows, so the comparison can be exact: row 2 with a
  // step of 18 lies at 38.
  const int y = mTopMargin + row * mRowStep;
  for (auto it = mFree.begin(); it != mFree.end(); ++it) {
    if ((*it)->getX() != mRightX || (*it)->getY() != y) continue;
    RCPtr<Item> slot = *it;
    mFree.erase(it);
    slot->setFunctor(functor.clone(), Color(kWhite));
    mShown.push_back(slot);
    return slot->id();
  }
  return addAutoItem(functor, Color(kWhite));
}

void DebugHud::removeReadout() {
  for (ItemID id : mReadout) removeItem(id);
  mReadout.clear();
  if (mReadoutExtended) DebugConsole::reset();
  mReadoutExtended = false;
}

void DebugHud::placeReadout(bool shown, bool extended) {
  if (!shown) {
    if (!mReadout.empty()) {
      removeReadout();
      // Without this the time spent hidden would count as one very long frame when the read-out
      // returns.
      mFrameRate.restart();
    }
    return;
  }
  // A read-out that found every slot taken tries again each frame.
  if (!mReadout.empty() && mReadout.front() != nullptr && extended == mReadoutExtended) return;
  removeReadout();
  mReadout.push_back(addRightColumnItem(FrameRateFunctor(mFrameRate, Color(kWhite)), 0));
  if (extended) {
    mReadout.push_back(addRightColumnItem(FrameTimeFunctor(mFrameRate, Color(kWhite)), 1));
    mReadout.push_back(addRightColumnItem(ParticleCountFunctor(), 2));
    DebugConsole::reset();
    DebugConsole::setFloatMode(kGraphFullFrameMs);
    mReadoutExtended = true;
  }
}

void DebugHud::draw() {
  if (!mSlowMotion.text().empty()) {
    if (SlowableClock::getInstance()->isSlowMotion()) {
      // A null ID means the line is not placed yet, so a HUD with no free slot tries again on each
      // frame of slow motion.
      if (mSlowMotionID == nullptr) {
        mSlowMotionID = addAutoItem(mSlowMotion, Color(kWhite));
        if (ErrorLog::isEnabled('k')) ErrorLog::printString("Slow Motion");
      }
    } else if (mSlowMotionID != nullptr) {
      removeItem(mSlowMotionID);
      mSlowMotionID = nullptr;
      if (ErrorLog::isEnabled('k')) ErrorLog::printString("Slow Motion off");
    }
  }
  const bool extended = namedFlags().get(kExtendedFlag);
  const bool show = namedFlags().get(kShowFlag) || extended;
  placeReadout(show, extended);
  if (show) {
    mFrameRate.frame(graphics::engineClock().getMillisecondsSinceStart());
    if (mReadoutExtended) {
      const float frameMs = static_cast<float>(mFrameRate.lastFrameMilliseconds());
      DebugConsole::addValue(&frameMs);
      // The bars are flat colour over whatever the frame left enabled.
      disableGLCap(GL_TEXTURE_2D);
      disableGLCap(GL_LIGHTING);
      disableGLCap(GL_DEPTH_TEST);
      disableGLCap(GL_BLEND);
      DebugConsole::setBaseline(graphBaseline());
      DebugConsole::draw();
    }
    for (const RCPtr<Item>& item : mShown) item->draw();
    // The items only queue their text; it is drawn here, after the bars, so that they do not cover
    // it.
    Alphabet::getInstance()->drawQueued();
  } else {
    bool drew = false;
    for (const RCPtr<Item>& item : mShown) {
      if (item->alwaysShown()) {
        item->draw();
        drew = true;
      } else {
        item->update();
      }
    }
    if (drew) Alphabet::getInstance()->drawQueued();
  }
}
