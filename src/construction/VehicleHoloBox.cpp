/*
 * Keeps the vehicle bricks in mRows and edits them as vehicles are compiled, deleted or renamed.
 * After such an edit filterLegalItems runs, so that mDisplayedBricks, the rows the cursor's column
 * and row refer to, follows mRows. populateVehicles has to run first to make row 0, the chassis
 * row that removeBrickAt refuses to touch.
 */
#include "construction/VehicleHoloBox.h"

#include "assets/AssetTree.h"
#include "consoleqv/Loading.h"
#include "construction/BrickFactories.h"
#include "event/Event.h"
#include "event/EventTypes.h"
#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/TraceBack.h"
#include "vm/VirtualMachine.h"

#include <algorithm>
#include <set>
#include <vector>

bool VehicleHoloBox::populate(std::string) {
  // No rows are made here; they come from populateVehicles, once the user is known.
  announceContentChange();
  return true;
}

bool VehicleHoloBox::populateVehicles(const std::string& userName) {
  mRows.clear();
  mRows.set(0, kChassisRow, BrickRow());
  for (const char* path : {kHoverChassis, kWheelChassis}) {
    RCPtr<HoloBrick> brick = construction::makeChassisBrick(path);
    if (!brick || !brick->hasProxy()) continue;
    sizeBrick(*brick);
    mRows.at(0).push_back(brick);
  }
  if (userName.empty()) return false;
  std::set<std::string> files;
  AssetTree::getInstance()->findMatchingFiles("Vehicles/" + userName, "vmf", files);
  drawLoadingFrame();
  populateBricks(std::string(), files, construction::vehicleBricks());
  // The pick row follows the rows only through this notice: without it the
  // list kept the rows of the box before the login.
  announceContentChange();
  return true;
}

void VehicleHoloBox::removeBrickAt(int column, int row) {
  if (column < 0 || row < 0 || row == 0) return;
  const int rows = mDisplayedBricks.size();
  if (row >= rows) {
    ErrorLog::suspend(__FILE__, __LINE__, "oldZ < static_cast<int>(mDisplayedBricks.size())");
    return;
  }
  const int length = static_cast<int>(mDisplayedBricks.at(row).size());
  if (column >= length) {
    ErrorLog::suspend(__FILE__, __LINE__, "oldX < static_cast<int>(mDisplayedBricks[oldZ].size())");
    return;
  }
  int cursorColumn = -1;
  int cursorRow = -1;
  mGridCursor.getCursor(cursorColumn, cursorRow);
  const bool selected = cursorColumn == column && cursorRow == row;
  int newColumn = column;
  int newRow = row;
  // The next brick slides into a removed brick's column, so only the last one needs a new target:
  // of three, column 2 moves to 1. A sole brick leaves column 0 of the same row index, or of the
  // row above if it was in the bottom row.
  if (selected && column >= length - 1) {
    newColumn = column - 1;
    if (column == 0) {
      newColumn = 0;
      newRow = row < rows - 1 ? row : row - 1;
    }
  }
  // Displayed indices need not match those in mRows, so the brick itself is searched for there;
  // this counted reference keeps it alive through the erase.
  const RCPtr<HoloBrick> brick = mDisplayedBricks.at(row)[static_cast<size_t>(column)];
  for (int r = 0; r < mRows.size(); ++r) {
    BrickRow& bricks = mRows.at(r);
    if (std::find(bricks.begin(), bricks.end(), brick) == bricks.end()) continue;
    bricks.erase(std::remove(bricks.begin(), bricks.end(), brick), bricks.end());
    break;
  }
  filterLegalItems();
  if (selected) {
    // The target can have the old indices but hold another brick, so the selection is dropped and
    // made anew.
    select(-1, -1, true);
    select(newColumn, newRow, true);
  }
}

void VehicleHoloBox::vehicleCompiled(const std::string& path) {
  const CallTrace trace("VehicleCompiled1", __FILE__, __LINE__);
  RCPtr<HoloBrick> brick = findBrick(HoloBrick::namePrefix() + path);
  if (brick) {
    brick->reloadClass();
  } else {
    brick = construction::vehicleBricks().createFromFile(path);
    if (!brick || !brick->hasProxy()) return;
    VirtualMachine* vm = brick->getProxy() ? brick->getProxy()->getVM() : nullptr;
    QV_ASSERT(vm != NULL);
    if (vm == nullptr) return;
    const std::string category = brickCategory(*brick);
    sizeBrick(*brick);
    int row = findRow(category);
    if (row < 0) row = mRows.append(category, BrickRow());
    if (row > kManyRows) ErrorLog::printError("VehicleHoloBox -- category = '%s', row=%d\n", category.c_str(), row);
    mRows.at(row).push_back(brick);
  }
  // Needed after a reload too, since the recompiled class may list other components and so change
  // whether it is allowed.
  filterLegalItems();
}

bool VehicleHoloBox::handleComponentEvent(const Event& event) {
  if (HoloBox::handleComponentEvent(event)) return true;
  switch (event.type) {
    case EvUserVehicleDeleted: {
      int column = -1;
      int row = -1;
      mGridCursor.getCursor(column, row);
      // The deleted vehicle is taken to be the one under the cursor; the event's own fields are
      // not read.
      removeBrickAt(column, row);
      break;
    }
    case EvUserVehicleRenamed: {
      std::vector<std::string> fields;
      tokenize(event.s, ",", fields);
      if (fields.empty()) break;
      int column = -1;
      int row = -1;
      // The first comma field names the brick to drop; if the look-up leaves the indices at -1,
      // removeBrickAt returns at once.
      getIndexForName(HoloBrick::namePrefix() + fields[0], column, row);
      removeBrickAt(column, row);
      break;
    }
    case EvScenarioSelected: {
      int column = -1;
      int row = -1;
      mGridCursor.getCursor(column, row);
      select(-1, -1, true);
      select(column, row, true);
      break;
    }
    default:
      break;
  }
  return false;
}
