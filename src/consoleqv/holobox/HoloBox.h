#ifndef QV_CONSOLEQV_HOLOBOX_HOLOBOX_H
#define QV_CONSOLEQV_HOLOBOX_HOLOBOX_H

#include "consoleqv/holobox/HoloBoxCursor.h"
#include "consoleqv/holobox/HoloBrick.h"
#include "gui/ConsoleComponent.h"
#include "util/NameTable.h"
#include "util/RCPtr.h"

#include <set>
#include <string>
#include <vector>

class BrickFactory;

// The console's parts bin: bricks in rows, one row per category, shown
// through a window of 9 by 1 cells that the player scrolls by dragging
// with the right button. At most one brick is selected; every change of
// selection, content and edge is told by events from the box. The bricks
// are not children in the component tree: the box names, forwards events
// to and draws them itself. The kinds fill it (populate).
class HoloBox : public ConsoleComponent {
public:
  using BrickRow = std::vector<RCPtr<HoloBrick>>;
  using Rows = NameTable<BrickRow>;

  static constexpr float kViewColumns = 9.0f;
  static constexpr float kViewRows = 1.0f;
  // Bricks stand this share of a cell in from its left and top edges and
  // cover 1 / kBrickSpan of it.
  static constexpr float kBrickInset = 0.12f;
  static constexpr float kBrickSpan = 1.24f;
  static constexpr int kEdgeBarWidth = 2;

  // The category names of the displayed rows, for the pick rows.
  class RowIterator {
  public:
    RowIterator(const Rows* rows, int index) : mArray(rows), mIndex(index) {}
    RowIterator& operator++() {
      ++mIndex;
      return *this;
    }
    RowIterator& operator--() {
      --mIndex;
      return *this;
    }
    bool operator==(const RowIterator& other) const { return mIndex == other.mIndex; }
    bool operator!=(const RowIterator& other) const { return mIndex != other.mIndex; }
    std::string getName() const;

  private:
    const Rows* mArray;
    int mIndex;
  };

  HoloBox();
  ~HoloBox() override;

  void drawSelf() override;
  ConsoleComponent* componentWithName(const std::string& name) override;
  ConsoleComponent* componentWithNameConst(const std::string& name) override { return componentWithName(name); }
  bool handleComponentEvent(const Event& event) override;
  void setAlpha(float alpha) override;
  std::string componentAt(float x, float y) override;
  virtual bool populate(std::string ignored) = 0;

  // The compiled classes of "Components/" + kind, made by the factory.
  void populateComponents(const std::string& kind, BrickFactory& factory);
  // Appends the rows of the files' bricks by category; a non-empty prefix
  // renames the bricks prefix + "Brick." + class name.
  void populateBricks(const std::string& namePrefix, const std::set<std::string>& files, BrickFactory& factory);
  void filterLegalItems();
  void announceContentChange();
  void select(int column, int row, bool animate);
  void selectByName(const std::string& name, bool animate);
  bool getIndexForName(const std::string& name, int& column, int& row) const;
  std::string getNameForIndex(int column, int row) const;
  RCPtr<HoloBrick> findBrick(const std::string& name) const;
  const std::string& getSelectedName() const { return mSelectedName; }
  int getSelectedRow() const;
  bool isSelectionBelowFirstRow() const;
  RowIterator rowsBegin() const { return RowIterator(&mDisplayedBricks, 0); }
  RowIterator rowsEnd() const { return RowIterator(&mDisplayedBricks, mDisplayedBricks.size()); }
  void updateCursorRows();
  void updateEdgeEvents();

  const Rows& getRows() const { return mRows; }
  const Rows& getDisplayedBricks() const { return mDisplayedBricks; }
  HoloBoxCursor& getCursor() { return mGridCursor; }
  bool isScrolling() const { return mScrolling; }

protected:
  // The category a brick's class gives ("Misc" when it gives none).
  static std::string brickCategory(HoloBrick& brick);
  // Sized square to the box's height.
  void sizeBrick(HoloBrick& brick) const { brick.setSize(getHeight(), getHeight()); }
  // The index of the row of all bricks with the name (any letter case), or -1.
  int findRow(const std::string& category) const { return mRows.find(category); }
  void sendBoxEvent(int type);

  Rows mRows;
  Rows mDisplayedBricks;
  HoloBoxCursor mGridCursor;

private:
  void cellSize(float& width, float& height) const;
  // The cell size and the scroll as seen now.
  void viewGeometry(float& cellWidth, float& cellHeight, float& scrollX, float& scrollZ);
  bool cellIsDisplayed(int column, int row) const;
  void dragStep();
  void endDrag();

  bool mScrolling = false;
  std::string mSelectedName;
  bool mAtLeftEdge = false;
  bool mAtRightEdge = false;
  bool mAtTopEdge = false;
  bool mAtBottomEdge = false;
};

#endif
