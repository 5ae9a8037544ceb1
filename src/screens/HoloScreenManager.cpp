/*
 * Keeps a holo box and its dropdown in step purely through events, matching each event's sender
 * against the two stored names. Changes in the box go straight into the dropdown, while a pick in
 * the dropdown goes back as a new event addressed to the box by name. Derived screens extend
 * findComponents, whose result tells them whether to bind their own parts too.
 */
#include "screens/HoloScreenManager.h"

#include "consoleqv/holobox/HoloBox.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "util/XMsg.h"

HoloScreenManager::HoloScreenManager(const std::string& holoBoxName)
    : mHoloBoxName(holoBoxName), mPickRowName(holoBoxName + kPickRowSuffix) {}

bool HoloScreenManager::findComponents() {
  if (mComponentsFound) return false;
  mComponentsFound = true;
  ComponentTree* tree = ComponentTree::getInstance();
  mHoloBox = tree->crucialComponentPtrWithName<HoloBox>(mHoloBoxName);
  mPickRow = tree->crucialComponentPtrWithName<DropdownList>(mPickRowName);
  return true;
}

bool HoloScreenManager::handleEvent(Event& event) {
  if (event.type == EvContentChange && event.sender == mHoloBoxName && mHoloBox && mPickRow) {
    mPickRow->clear();
    for (HoloBox::RowIterator row = mHoloBox->rowsBegin(); row != mHoloBox->rowsEnd(); ++row) {
      mPickRow->addItem(XMsg(row.getName().c_str()).str());
    }
    // Clearing the list dropped its items, so the selection is taken afresh from the box.
    mPickRow->selectItem(mHoloBox->getSelectedRow());
  } else if (event.type == EvHoloSelectNotify && event.sender == mHoloBoxName && mPickRow) {
    mPickRow->selectItem(event.y);
  } else if (event.type == EvMajorChange && event.sender == mPickRowName) {
    EventDispatcher::addEvent(Event(EvDoHoloScroll, std::string(), mHoloBoxName, 0, event.i));
  }
  return false;
}
