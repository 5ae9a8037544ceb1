#ifndef QV_SCREENS_HOLOSCREENMANAGER_H
#define QV_SCREENS_HOLOSCREENMANAGER_H

#include "event/EventHandler.h"

#include <string>

class DropdownList;
class HoloBox;
struct Event;

// The base of the screens that show a holo box with its pick row (a
// DropdownList named after the box + "PickRow"): the pick row lists the
// box's displayed rows by their catalogue names, follows the box's
// selection, and scrolls the box to the row the player picks. It takes no
// event: every event goes on to the handlers after it.
class HoloScreenManager : public event::EventHandler {
public:
  static constexpr const char* kPickRowSuffix = "PickRow";

  explicit HoloScreenManager(const std::string& holoBoxName);
  ~HoloScreenManager() override = default;

  bool handleEvent(Event& event) override;
  // Binds the box and the pick row; true when it bound them now, false when
  // they were bound before.
  virtual bool findComponents();

  const std::string& getHoloBoxName() const { return mHoloBoxName; }
  const std::string& getPickRowName() const { return mPickRowName; }
  bool componentsFound() const { return mComponentsFound; }

protected:
  std::string mHoloBoxName;
  std::string mPickRowName;
  bool mComponentsFound = false;
  HoloBox* mHoloBox = nullptr;
  DropdownList* mPickRow = nullptr;
};

#endif
