#ifndef QV_APP_DEBUGHUD_H
#define QV_APP_DEBUGHUD_H

// The debug HUD: short lines of text over the frame in two columns, the
// left one against the left edge, the right one right-aligned to the right
// edge, rows running down from the top. The column slots are laid out once,
// from the window size when the HUD is made. A line is known by the address
// of its functor copy (its ID), which addAutoItem and addItem return.
//
// A line is drawn while the flag drawDebugHUD or drawExtendedHUD is set,
// unless it was added as always shown: a running scenario's messages to
// the player, which the scenario's scripts make and the start and end of
// every scenario run take away.
//
// While the flag drawDebugHUD or drawExtendedHUD is set, the HUD shows its
// own frame-rate read-out at the top of the right column: frames per
// second, and with the extended HUD the last frame's time, the particle
// counts and a bar graph of the last frame times along the bottom.
#include "app/DebugHudFunctor.h"
#include "util/Color.h"
#include "util/RCObject.h"
#include "util/RCPtr.h"
#include "util/Singleton.h"

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

class DebugHud : public Singleton<DebugHud> {
public:
  using ItemID = DebugHudFunctor*;
  // Whether a line needs one of the HUD flags to be drawn.
  enum class Showing { kWithFlag, kAlways };

  class Item : public RCObject {
  public:
    Item(DebugHud& hud, int x, int y, const Color& color) : mHud(hud), mX(x), mY(y), mColor(color) {}
    // Asks the functor for its text and drops it (a line not drawn this
    // frame still sees its source every frame).
    virtual void update();
    virtual void draw();
    // Called when the item leaves the shown lines; nothing for a plain item.
    virtual void leaveShownList() {}

    ItemID id() const { return mFunctor.get(); }
    int getX() const { return mX; }
    int getY() const { return mY; }
    bool alwaysShown() const { return mShowing == Showing::kAlways; }
    void setFunctor(DebugHudFunctor* functor, const Color& color, Showing showing = Showing::kWithFlag);

  protected:
    DebugHud& mHud;
    std::unique_ptr<DebugHudFunctor> mFunctor;
    int mX;
    int mY;
    Color mColor;
    Showing mShowing = Showing::kWithFlag;
  };

  // A column slot: leaving the shown lines puts it back among the free slots.
  class AutoItem : public Item {
  public:
    using Item::Item;
    void leaveShownList() override;
  };

  class LeftItem : public AutoItem {
  public:
    using AutoItem::AutoItem;
    void draw() override;
  };

  class RightItem : public AutoItem {
  public:
    RightItem(DebugHud& hud, int x, int y, const Color& color) : AutoItem(hud, x, y, color), mDrawX(x) {}
    void draw() override;

  private:
    int mLength = 0;
    int mDrawX;
    int mSize = 2;
  };

  DebugHud();
  ~DebugHud() override;

  // A new line in the first free slot (left column top to bottom, then the
  // right column); null when every slot is taken.
  ItemID addAutoItem(const DebugHudFunctor& functor, const Color& color, Showing showing = Showing::kWithFlag);
  // A new line at a pixel position of its own.
  ItemID addItem(const DebugHudFunctor& functor, int x, int y, const Color& color);
  // Removes the shown line of the ID; false when none has it.
  bool removeItem(ItemID id);
  // The shown line of the ID, or null.
  Item* findItem(ItemID id) const;
  // Once per frame: the slow-motion line and the read-out, then every line
  // drawn (while either HUD flag is set, or always for an always-shown
  // line) or updated.
  void draw();
  // The largest font size whose line holds the text; when none does, the
  // text is cut to the small size's line and the small size is the result.
  int fitText(std::string& text) const;

  size_t shownCount() const { return mShown.size(); }
  // The read-out lines shown now (none while both HUD flags are off).
  size_t readoutCount() const { return mReadout.size(); }
  // The first pixel row below the read-out lines, 0 while none is shown.
  int readoutBottom() const {
    return mReadout.empty() ? 0 : mTopMargin + static_cast<int>(mReadout.size()) * mRowStep;
  }
  size_t freeSlotCount() const { return mFree.size(); }
  int getRowStep() const { return mRowStep; }
  int getCharsPerLine(int size) const { return mCharsPerLine[static_cast<size_t>(size)]; }

private:
  struct SlotOrder {
    bool operator()(const RCPtr<Item>& a, const RCPtr<Item>& b) const {
      return a->getX() != b->getX() ? a->getX() < b->getX() : a->getY() < b->getY();
    }
  };

  // Shows, extends or takes away the read-out lines as the flags say.
  void placeReadout(bool shown, bool extended);
  void removeReadout();
  // A line in the right column's slot of the row, or the first free slot
  // when a line holds that one.
  ItemID addRightColumnItem(const DebugHudFunctor& functor, int row);

  std::list<RCPtr<Item>> mShown;
  int mLeftMargin = 10;
  int mTopMargin = 2;
  int mRightX = 0;
  int mLastRowY = 0;
  int mRowSpacing = 2;
  int mRowStep = 0;
  std::vector<int> mCharsPerLine;
  std::set<RCPtr<Item>, SlotOrder> mFree;
  HudStringFunctor mSlowMotion;
  ItemID mSlowMotionID = nullptr;
  FrameRate mFrameRate;
  std::vector<ItemID> mReadout;
  bool mReadoutExtended = false;
};

#endif
