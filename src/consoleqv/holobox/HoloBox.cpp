/*
 * Shows a scrolling grid of bricks with one row for each category. populateBricks fills mRows, the
 * full set, and copies it to mDisplayedBricks; filterLegalItems rebuilds the copy from the
 * authorized bricks. Drawing, hit testing and selection index mDisplayedBricks, while findBrick
 * and componentWithName search mRows. mGridCursor keeps the selected cell and the scroll position
 * but knows just the row lengths, so updateCursorRows has to follow a change of the displayed
 * rows.
 */
#include "consoleqv/holobox/HoloBox.h"

#include "assets/AssetTree.h"
#include "consoleqv/Loading.h"
#include "consoleqv/holobox/BrickFactory.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "event/SDLMouse.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "gui/Alphabet.h"
#include "gui/GuiDrawer.h"
#include "gui/EngineAccess.h"
#include "gui/GuiMode.h"
#include "gui/MouseCursor.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/StringUtil.h"
#include "util/TraceBack.h"
#include "vm/ICEfunc.h"

#include <map>

namespace {

const char* const kMisc = "Misc";
const Color kEdgeColor(0, 128, 0);

// Where the current right-drag began and where the pointer was last seen,
// in pixels: one drag at a time across all boxes.
int gDragStartX = 0;
int gDragStartY = 0;
int gDragLastX = 0;
int gDragLastY = 0;

// Clipping is on unless the flag exists and is false.
bool clipping() {
  const bool* flag = namedFlags().find("useGLScissor");
  return flag == nullptr || *flag;
}

// Character by character after toupper; a prefix is the smaller.
struct CategoryLess {
  // As the order of the category map this also decides which names are the same: "Guns" and "GUNS"
  // share one row, under the spelling met first.
  bool operator()(const std::string& a, const std::string& b) const { return ConsoleComponent::nameLess(a, b); }
};

Event boxEvent(int type, const std::string& sender) { return Event(type, sender); }

Event uiEvent(int type) { return Event(type); }

// A cell's translation for both the GL matrix and the text.
class CellFrame {
public:
  // Frames nest and add up: drawSelf opens one for the scroll and, inside it, one for each cell.
  // GL and text are pushed together, or labels would drift away from their bricks.
  CellFrame(float x, float z) {
    graphics::glCalls().glPushMatrix();
    graphics::glCalls().glTranslatef(x, 0.0f, z);
    Alphabet::getInstance()->pushTranslation();
    Alphabet::getInstance()->translate(x, z);
  }
  ~CellFrame() {
    Alphabet::getInstance()->popTranslation();
    graphics::glCalls().glPopMatrix();
  }
  // A copy would pop both stacks a second time.
  CellFrame(const CellFrame&) = delete;
  CellFrame& operator=(const CellFrame&) = delete;
};

}  // namespace

std::string HoloBox::RowIterator::getName() const {
  QV_ASSERT(mArray);
  if (mArray == nullptr) return std::string();
  return mArray->getName(mIndex);
}

HoloBox::HoloBox() { mGridCursor.setViewSize(kViewColumns, kViewRows); }

HoloBox::~HoloBox() = default;

// Asks the brick's class through its getGroup function. A failed call or an empty answer puts the
// brick under "Misc", so an empty result here means that the brick has no machine to ask.
std::string HoloBox::brickCategory(HoloBrick& brick) {
  VirtualMachine* vm = brick.getProxy() ? brick.getProxy()->getVM() : nullptr;
  if (vm == nullptr) return std::string();
  const ICEfunc<std::string> group(vm, "getGroup");
  const std::string category = group.succeeded() ? group.getResult() : std::string(kMisc);
  return category.empty() ? std::string(kMisc) : category;
}

void HoloBox::populateComponents(const std::string& kind, BrickFactory& factory) {
  const std::string directory = "Components/" + kind;
  std::set<std::string> files;
  AssetTree::getInstance()->findMatchingFiles(directory, "vmf", files);
  // populateBricks appends to mRows, so a refill has to start from empty rows.
  mRows.clear();
  populateBricks(kind, files, factory);
}

// Gathers the bricks by category in a sorted map first and appends the rows afterwards, so rows
// come out in category order and the bricks of a row in path order. Files that give no brick, or a
// brick without a proxy, are skipped.
void HoloBox::populateBricks(const std::string& namePrefix, const std::set<std::string>& files,
                             BrickFactory& factory) {
  const CallTrace trace("populateBricks", __FILE__, __LINE__);
  std::map<std::string, BrickRow, CategoryLess> categories;
  for (const std::string& path : files) {
    RCPtr<HoloBrick> brick = factory.createFromFile(path);
    if (!brick || !brick->hasProxy()) continue;
    RCPtr<VMProxy> proxy = brick->getProxy();
    VirtualMachine* vm = proxy ? proxy->getVM() : nullptr;
    // A brick without a machine can be neither asked for its group nor
    // named from its class: it is left out.
    QV_ASSERT(vm != NULL);
    if (vm == nullptr) continue;
    const std::string category = brickCategory(*brick);
    if (ErrorLog::isEnabled('h')) {
      ErrorLog::printString("HoloBox::populateComponents(" + namePrefix + ") found " + path + " category " +
                            category);
    }
    // With the prefix "Turret" and a class named "Laser" the brick is called "TurretBrick.Laser";
    // an empty prefix keeps the name the brick came with.
    if (!namePrefix.empty()) brick->setName(namePrefix + "Brick." + vm->getName());
    if (ErrorLog::isEnabled('n')) {
      ErrorLog::printString("HoloBox::populateBricks() adding brick named '" + brick->getName() + "'");
    }
    sizeBrick(*brick);
    categories[category].push_back(brick);
    // A frame after each brick keeps the screen alive during a long fill; outside beginLoading and
    // endLoading this draws nothing.
    drawLoadingFrame();
  }
  for (const auto& category : categories) {
    const int index = mRows.append(category.first, category.second);
    drawLoadingFrame();
    if (ErrorLog::isEnabled('h')) {
      ErrorLog::printString("Copied category " + category.first + " to holobox row " + std::to_string(index));
    }
  }
  // The displayed rows are replaced here, after the loading loops, so frames drawn during those
  // loops still find the former rows, which match the cursor's row lengths.
  mDisplayedBricks.clear();
  for (const auto& row : mRows) mDisplayedBricks.append(row.first, row.second);
  updateCursorRows();
  drawLoadingFrame();
}

// Compacts while it copies: displayedRow moves on only past a row that received a brick, so a
// category without authorized bricks is overwritten by the next one. With 2, 0 and 3 authorized
// bricks in three categories, the third lands in row 1.
void HoloBox::filterLegalItems() {
  const CallTrace trace("filterLegalItems", __FILE__, __LINE__);
  mDisplayedBricks.clear();
  int displayedRow = 0;
  for (const auto& row : mRows) {
    mDisplayedBricks.set(displayedRow, row.first, BrickRow());
    BrickRow& legal = mDisplayedBricks.at(displayedRow);
    for (const RCPtr<HoloBrick>& brick : row.second) {
      if (brick->isAuthorized()) legal.push_back(brick);
    }
    if (!legal.empty()) ++displayedRow;
  }
  // If the last category had no authorized brick, its empty row is still at index displayedRow and
  // is cut off here.
  if (displayedRow < mDisplayedBricks.size()) {
    const CallTrace erase("HoloboxDeleteBricks", __FILE__, __LINE__);
    if (!mDisplayedBricks.at(displayedRow).empty()) {
      ErrorLog::suspend(__FILE__, __LINE__, "mDisplayedBricks[displayedRow].empty()");
    }
    mDisplayedBricks.resize(displayedRow);
  }
  updateCursorRows();
  announceContentChange();
}

void HoloBox::sendBoxEvent(int type) { sendEvent(boxEvent(type, getName()), false); }

void HoloBox::announceContentChange() { sendBoxEvent(EvContentChange); }

// Moves the selection to a cell and announces it. Nothing happens if the cursor is already there;
// otherwise the old name is announced as unselected before the new one is looked up, so listeners
// hear the two in that order. A negative column or row clears the selection.
void HoloBox::select(int column, int row, bool animate) {
  int oldColumn = 0;
  int oldRow = 0;
  mGridCursor.getCursor(oldColumn, oldRow);
  if (oldColumn == column && oldRow == row) return;
  if (!mSelectedName.empty()) {
    Event unselect = boxEvent(EvHoloUnselectNotify, getName());
    unselect.s = mSelectedName;
    sendEvent(unselect, false);
  }
  if (column < 0 || row < 0) {
    mSelectedName.clear();
    mGridCursor.setCursor(-1, -1);
    return;
  }
  if (row >= mDisplayedBricks.size()) return;
  const BrickRow& bricks = mDisplayedBricks.at(row);
  // A column past the end falls back to the last brick: column 5 in a row of 3 becomes 2. This
  // lets a step up or down land in a shorter row.
  if (column >= static_cast<int>(bricks.size()) && !bricks.empty()) column = static_cast<int>(bricks.size()) - 1;
  mSelectedName = getNameForIndex(column, row);
  Event selected = boxEvent(EvHoloSelectNotify, getName());
  selected.x = column;
  selected.y = row;
  selected.s = mSelectedName;
  sendEvent(selected, false);
  // An empty row passes the clamp above unchanged, so the cell is checked before its brick is
  // fetched.
  if (cellIsDisplayed(column, row)) {
    const RCPtr<HoloBrick> brick = bricks[static_cast<size_t>(column)];
    brick->select();
  }
  // The cursor takes a step, not a position: after a cleared selection at (-1, -1), choosing (0,
  // 0) is a step of (1, 1).
  mGridCursor.moveCursor(column - oldColumn, row - oldRow, animate, animate);
}

// A name that no displayed brick carries gives (-1, -1), which select takes as a request to clear
// the selection.
void HoloBox::selectByName(const std::string& name, bool animate) {
  if (name == mSelectedName) return;
  int column = -1;
  int row = -1;
  getIndexForName(name, column, row);
  select(column, row, animate);
}

// Finds the first displayed brick with the name, row by row and ignoring case. Both outputs are -1
// on failure, so callers may use them without looking at the result.
bool HoloBox::getIndexForName(const std::string& name, int& column, int& row) const {
  for (int r = 0; r < mDisplayedBricks.size(); ++r) {
    const BrickRow& bricks = mDisplayedBricks.at(r);
    for (size_t c = 0; c < bricks.size(); ++c) {
      if (sameNameIgnoringCase(bricks[c]->getName(), name)) {
        const CallTrace trace("getIndexForName", __FILE__, __LINE__);
        column = static_cast<int>(c);
        row = r;
        return true;
      }
    }
  }
  column = -1;
  row = -1;
  return false;
}

bool HoloBox::cellIsDisplayed(int column, int row) const {
  // The row is checked first, as its length may be read only for a row that exists.
  return row >= 0 && row < mDisplayedBricks.size() && column >= 0 &&
         column < static_cast<int>(mDisplayedBricks.at(row).size());
}

std::string HoloBox::getNameForIndex(int column, int row) const {
  if (!cellIsDisplayed(column, row)) return std::string();
  const CallTrace trace("getNameForIndex", __FILE__, __LINE__);
  return mDisplayedBricks.at(row)[static_cast<size_t>(column)]->getName();
}

// Also finds bricks that filterLegalItems has left out of the display; no match gives a null
// pointer.
RCPtr<HoloBrick> HoloBox::findBrick(const std::string& name) const {
  for (const auto& row : mRows) {
    for (const RCPtr<HoloBrick>& brick : row.second) {
      if (sameNameIgnoringCase(brick->getName(), name)) return brick;
    }
  }
  return RCPtr<HoloBrick>();
}

int HoloBox::getSelectedRow() const {
  int column = 0;
  int row = 0;
  mGridCursor.getCursor(column, row);
  return row;
}

// Looks up the selected name instead of asking the cursor, so a selected brick that is no longer
// displayed gives row -1 and the answer false.
bool HoloBox::isSelectionBelowFirstRow() const {
  int column = -1;
  int row = -1;
  getIndexForName(mSelectedName, column, row);
  return row > 0;
}

void HoloBox::updateCursorRows() {
  std::vector<int> lengths;
  for (const auto& row : mDisplayedBricks) lengths.push_back(static_cast<int>(row.second.size()));
  mGridCursor.setRowLengths(lengths);
}

// The box itself comes first, then each brick is asked in turn, so a component inside a brick can
// be found too, even one that is not displayed.
ConsoleComponent* HoloBox::componentWithName(const std::string& name) {
  if (sameNameIgnoringCase(name, getName())) {
    if (ErrorLog::isEnabled('n')) ErrorLog::printString("HoloBox::componentWithName(" + name + ") found it");
    return this;
  }
  for (const auto& row : mRows) {
    for (const RCPtr<HoloBrick>& brick : row.second) {
      if (ConsoleComponent* found = brick->componentWithName(name)) return found;
    }
  }
  return nullptr;
}

// The view size counts cells, so a box 300 units wide with a view of 3 columns has cells 100 units
// wide.
void HoloBox::cellSize(float& width, float& height) const {
  float columns = 0.0f;
  float rows = 0.0f;
  mGridCursor.getViewSize(columns, rows);
  width = getWidth() / columns;
  height = getHeight() / rows;
}

void HoloBox::viewGeometry(float& cellWidth, float& cellHeight, float& scrollX, float& scrollZ) {
  cellSize(cellWidth, cellHeight);
  mGridCursor.getScroll(scrollX, scrollZ);
}

void HoloBox::dragStep() {
  SDLMouse* mouse = SDLMouse::getInstance();
  const int x = mouse->getAbsoluteX();
  const int y = mouse->getAbsoluteY();
  // Last position minus the present one: moving the pointer 20 pixels to the right gives -20. The
  // distance is then turned into GUI units and, divided by the cell size, into cells, which is
  // what the cursor works in.
  float dx = static_cast<float>(gDragLastX - x);
  float dy = static_cast<float>(gDragLastY - y);
  pixelsToGuiUnits(dx, dy);
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  cellSize(cellWidth, cellHeight);
  mGridCursor.dragBy(dx / cellWidth, dy / cellHeight);
  int stepX = 0;
  int stepZ = 0;
  // The step the cursor asks for goes through select, so a drag sends the same selection events as
  // a click, but without animation.
  if (mGridCursor.stepIntoView(stepX, stepZ)) {
    int column = 0;
    int row = 0;
    mGridCursor.getCursor(column, row);
    select(column + stepX, row + stepZ, false);
  }
  // The next move is then measured from here and not counted twice.
  gDragLastX = x;
  gDragLastY = y;
}

// The pointer was hidden when the drag began. It reappears on the spot where the button went down,
// however far the drag went, and the cursor is left to settle from wherever the scroll stopped.
void HoloBox::endDrag() {
  MouseCursor::getInstance()->setVisible(true);
  SDLMouse::getInstance()->warpTo(gDragStartX, gDragStartY);
  mScrolling = false;
  mGridCursor.settle(true);
  EventDispatcher::addEvent(uiEvent(EvHoloScrollCompletedUI));
}

// Deals with the box's own events first; a pointer move or a right button release during a drag is
// taken and goes no further. Anything else without a target is then offered to the displayed
// bricks in row order until one takes it, including events the box has already acted on.
bool HoloBox::handleComponentEvent(const Event& event) {
  const CallTrace trace("cchandle", __FILE__, __LINE__);
  bool taken = false;
  switch (event.type) {
    case EvMouseMove:
      if (mScrolling) {
        dragStep();
        taken = true;
      }
      break;
    case EvMouseUpRight:
      if (mScrolling) {
        endDrag();
        taken = true;
      }
      break;
    case EvMouseUpRightNotify:
      // Ends the drag too, but leaves the event untaken. If the release itself has already ended
      // it, mScrolling is off and the pointer is not warped again.
      if (mScrolling) endDrag();
      break;
    case EvDoHoloScroll:
      // Steps that arrive while the cursor is still moving are dropped, so they do not pile up
      // behind an animation.
      if (mGridCursor.isSettled()) {
        int column = 0;
        int row = 0;
        int cursorColumn = 0;
        int cursorRow = 0;
        mGridCursor.getCursor(cursorColumn, cursorRow);
        // A positive i steps from the selected cell; otherwise, or with nothing selected, the step
        // counts from (0, 0). With the cursor at (2, 1) and a step of x 1, i = 1 goes to (3, 1)
        // and i = 0 to (1, 0).
        if (event.i > 0 && cursorColumn >= 0 && cursorRow >= 0) {
          column = cursorColumn;
          row = cursorRow;
        }
        EventDispatcher::addEvent(uiEvent(EvHoloScrollUI));
        select(column + event.x, row + event.y, true);
      }
      break;
    case EvScenarioSelected:
      // Filtering comes first so that (0, 0) refers to the new rows.
      filterLegalItems();
      select(0, 0, true);
      break;
    case EvMouseDownLeftNotify:
      if (!event.s.empty() && componentWithNameConst(event.s) != nullptr) selectByName(event.s, true);
      break;
    case EvMouseDownRightNotify:
      if (!event.s.empty() && componentWithNameConst(event.s) != nullptr) {
        MouseCursor::getInstance()->setVisible(false);
        SDLMouse* mouse = SDLMouse::getInstance();
        // Start and last position begin equal, so the first move is measured from the press; the
        // start is kept for endDrag.
        gDragStartX = gDragLastX = mouse->getAbsoluteX();
        gDragStartY = gDragLastY = mouse->getAbsoluteY();
        mScrolling = true;
        EventDispatcher::addEvent(uiEvent(EvHoloScrollStartUI));
      }
      break;
    default:
      break;
  }
  if (taken || !event.target.empty()) return taken;
  // The bricks are handed a copy, as the caller's event is const.
  Event forwarded = event;
  for (const auto& row : mDisplayedBricks) {
    for (const RCPtr<HoloBrick>& brick : row.second) {
      if (brick->handleEvent(forwarded)) return true;
    }
  }
  return false;
}

void HoloBox::setAlpha(float alpha) {
  ConsoleComponent::setAlpha(alpha);
  for (const auto& row : mDisplayedBricks) {
    for (const RCPtr<HoloBrick>& brick : row.second) brick->setAlpha(alpha);
  }
}

// Draws the cells the cursor reports as visible, shifted by the scroll and scaled to the cell
// size, then a bar down each side, and finally reports edges reached or left.
void HoloBox::drawSelf() {
  graphics::GLCalls& gl = graphics::glCalls();
  const bool clip = clipping();
  if (clip) {
    float cornerX = getPosition().point().x;
    float cornerY = getPosition().point().z + getHeight();
    float width = getWidth();
    float height = getHeight();
    guiUnitsToPixels(cornerX, cornerY);
    guiUnitsToPixels(width, height);
    // glScissor counts up from the window's bottom while GUI heights run down from the top, so the
    // box's lower edge is flipped: at pixel 450 in a window 600 high it gives 150.
    gl.glScissor(gui::truncateToInt(cornerX), gui::truncateToInt(static_cast<float>(gui::windowHeight()) - cornerY),
                 gui::truncateToInt(width), gui::truncateToInt(height));
    enableGLCap(GL_SCISSOR_TEST);
  }
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  float sx = 0.0f;
  float sz = 0.0f;
  viewGeometry(cellWidth, cellHeight, sx, sz);
  {
    // This scope closes before the side bars are drawn, so they stay put while the cells scroll. A
    // scroll of 1.5 columns shifts the cells 1.5 cell widths to the left.
    const CellFrame grid(-sx * cellWidth, -sz * cellHeight);
    for (const HoloBoxCursor::Cell& cell : mGridCursor.visibleCells()) {
      const int column = cell.first;
      const int row = cell.second;
      const bool valid = cellIsDisplayed(column, row);
      if (!valid) {
        // Neither drawn nor indexed.
        ErrorLog::suspend(__FILE__, __LINE__,
                          "0 <= zIndex && zIndex < mDisplayedBricks.size() && 0 <= xIndex && xIndex < "
                          "static_cast<int>(mDisplayedBricks[zIndex].size())");
        continue;
      }
      const CellFrame place((static_cast<float>(column) + kBrickInset) * cellWidth,
                            (static_cast<float>(row) + kBrickInset) * cellHeight);
      const RCPtr<HoloBrick> brick = mDisplayedBricks.at(row)[static_cast<size_t>(column)];
      // Fits the brick to the cell whatever its own size: with a cell 100 wide, a brick 50 wide
      // and a span of 1.25 the scale is 1.6 and the brick covers 80. The brick's width and height
      // must not be zero.
      brick->setScaleX(cellWidth / (brick->getWidth() * kBrickSpan));
      brick->setScaleZ(cellHeight / (brick->getHeight() * kBrickSpan));
      brick->setSelected(sameNameIgnoringCase(brick->getName(), mSelectedName));
      // Without the scissor a brick on the move could spill over the box's edge, so bricks are
      // then drawn only at rest.
      if (clip || mGridCursor.isSettled()) brick->draw();
    }
  }
  if (clip) disableGLCap(GL_SCISSOR_TEST);
  // The bars fade with the box: alpha 0.5 becomes 127 of 255.
  const Color bar(kEdgeColor.getRed(), kEdgeColor.getGreen(), kEdgeColor.getBlue(),
                  gui::truncateToInt(getAlpha() * 255.0f));
  GuiDrawer drawer;
  // The bars leave a tenth of the height free at each end: in a box 200 high they run from 20 to
  // 180.
  drawer.drawLinesPixels({math::Point(0.0f, 0.0f, 0.1f * getHeight()), math::Point(0.0f, 0.0f, 0.9f * getHeight())}, bar,
                         false, kEdgeBarWidth, false, nullptr);
  drawer.drawLinesPixels({math::Point(getWidth(), 0.0f, 0.1f * getHeight()),
                          math::Point(getWidth(), 0.0f, 0.9f * getHeight())},
                         bar, false, kEdgeBarWidth, false, nullptr);
  updateEdgeEvents();
}

// Compares the cursor's cell with the four edges and sends an event just when the answer differs
// from the stored flag, so running it on each draw does not repeat events. In a row of 3 bricks
// column 2 is at the right edge, as 2 + 1 reaches 3.
void HoloBox::updateEdgeEvents() {
  int column = -1;
  int row = -1;
  mGridCursor.getCursor(column, row);
  const int rows = mDisplayedBricks.size();
  const bool rowShown = row >= 0 && row < rows;
  const bool atRight = rowShown ? column + 1 >= static_cast<int>(mDisplayedBricks.at(row).size()) : true;
  const struct {
    bool at;
    // A reference, so the loop below updates the box's own member.
    bool& flag;
    int hit;
    int leave;
  } edges[] = {
      {column == 0, mAtLeftEdge, EvHoloHitLeftEdge, EvHoloLeaveLeftEdge},
      {atRight, mAtRightEdge, EvHoloHitRightEdge, EvHoloLeaveRightEdge},
      {row <= 0, mAtTopEdge, EvHoloHitTopEdge, EvHoloLeaveTopEdge},
      {row + 1 >= rows, mAtBottomEdge, EvHoloHitBottomEdge, EvHoloLeaveBottomEdge},
  };
  for (const auto& edge : edges) {
    if (edge.at && !edge.flag) {
      edge.flag = true;
      sendBoxEvent(edge.hit);
    } else if (!edge.at && edge.flag) {
      edge.flag = false;
      sendBoxEvent(edge.leave);
    }
  }
}

// Undoes the placing done by drawSelf: the box's position is taken off and the scroll added. With
// cells 100 wide and a scroll of 1 column, a point 150 from the left edge gives 250 / 100, so
// column 2. A point outside the box gives an empty name, and one inside that hits no named brick
// gives the box's own name.
std::string HoloBox::componentAt(float x, float y) {
  if (ConsoleComponent::componentAt(x, y).empty()) return std::string();
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  float sx = 0.0f;
  float sz = 0.0f;
  viewGeometry(cellWidth, cellHeight, sx, sz);
  const float lx = x - getPosition().point().x;
  const float ly = y - getPosition().point().z;
  const int column = static_cast<int>((lx + sx * cellWidth) / cellWidth);
  const int row = static_cast<int>((ly + sz * cellHeight) / cellHeight);
  // A cell counts as hit only if the cursor reports it as visible, the same list drawSelf uses.
  for (const HoloBoxCursor::Cell& cell : mGridCursor.visibleCells()) {
    if (cell.first != column || cell.second != row) continue;
    const bool valid = cellIsDisplayed(column, row);
    if (!valid) {
      ErrorLog::suspend(__FILE__, __LINE__,
                        "cellZ >= 0 && cellZ < mDisplayedBricks.size() && cellX >= 0 && cellX < "
                        "static_cast<int>(mDisplayedBricks[cellZ].size())");
      break;
    }
    const std::string name = mDisplayedBricks.at(row)[static_cast<size_t>(column)]->getName();
    if (!name.empty()) return name;
    break;
  }
  return getName();
}
