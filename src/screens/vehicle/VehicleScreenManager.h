#ifndef QV_SCREENS_VEHICLE_VEHICLESCREENMANAGER_H
#define QV_SCREENS_VEHICLE_VEHICLESCREENMANAGER_H

#include "construction/VehicleHoloBox.h"
#include "screens/HoloScreenManager.h"
#include "screens/login/PlayerNames.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Button;
class EditField;
class HoloBrick;
class Label;
class TextBoxUI;
class VehicleSlot;

// The vehicle screen ("VehicleMode"): the player picks a team slot's
// vehicle or a stored vehicle from the vehicle box "vehicleHB", reads and
// edits its name and description, clears the slot or deletes a stored
// vehicle. The components are bound at the first event. It takes no event.
// While a match is under way (the console over it) it changes no slot and
// no vehicle file, and says why.
class VehicleScreenManager : public HoloScreenManager {
public:
  static constexpr const char* kHoloBoxName = VehicleHoloBox::kLayoutName;
  static constexpr const char* kModeName = "VehicleMode";
  static constexpr const char* kReservedName = "chassis";

  static VehicleScreenManager* getInstance();
  static void destroyInstance();

  // Delete asks first: a second press within this many milliseconds of
  // the first, on the same vehicle, deletes it.
  static constexpr uint32_t kDeleteConfirmMs = 5000;
  // The hover texts of the Delete button.
  static constexpr const char* kDeleteHelp = "Deletes the chosen vehicle of yours: press twice.";
  static constexpr const char* kNothingToDeleteHelp =
      "Choose one of your own vehicles in the box to delete it: a stock chassis or vehicle cannot be deleted.";
  // The millisecond clock the confirmation is timed by (SDL's ticks);
  // tests set their own, none puts SDL's back.
  using TickSource = std::function<uint32_t()>;
  static void setTickSource(TickSource ticks);

  ~VehicleScreenManager() override = default;

  bool handleEvent(Event& event) override;
  bool findComponents() override;

  // A slot's vehicle was chosen: makes the slot current and gives its
  // vehicle's name and description.
  static bool slotVehicleSelected(const Event& event, std::string& name, std::string& description,
                                  VehicleSlot** slot);
  // A vehicle or chassis brick was chosen.
  static bool vehicleBrickSelected(const Event& event, std::string& name, std::string& description,
                                   HoloBrick** brick);

  // The nine stock chassis, as paths without extension.
  static void getChassisList(std::vector<std::string>& chassis);
  // Grants a chassis to the logged-in player and refills the vehicle box;
  // false when the path names no chassis of the game folder.
  bool grantNewChassis(const std::string& chassis);

  void showVehicleName(const std::string& name);
  void enableEditing() { setEditing(true); }
  void disableEditing() { setEditing(false); }
  bool isEditable() const { return mEditable; }
  VehicleSlot* getSelectedSlot() const { return mSelectedSlot; }

private:
  VehicleScreenManager();

  void setEditing(bool editable);
  // While a match is under way the vehicle is not edited; the editing a
  // chosen slot had comes back once the match is over.
  void holdEditingOverMatch();
  void clearFields();
  void deleteSelectedVehicle();
  // The player's vehicle the box has chosen, as a class path; empty for
  // the chassis, a stock vehicle or none.
  std::string deletableVehicle() const;
  // Delete is on only where it can delete, its hover text saying why not.
  void updateDeleteButton();
  void editNameOrDescription(const Event& event);

  VehicleSlot* mSelectedSlot = nullptr;
  EditField* mVehicleName = nullptr;
  TextBoxUI* mVehicleDescription = nullptr;
  Button* mComponentButton = nullptr;
  Button* mWiringButton = nullptr;
  Button* mDeleteVehicleButton = nullptr;
  Button* mClearSlotButton = nullptr;
  Label* mComponentVehicleNameLabel = nullptr;
  Label* mWiringVehicleNameLabel = nullptr;
  VehicleHoloBox* mVehicleHB = nullptr;
  bool mEditable = false;
  NameKeyRefusals mKeyRefusals;
  bool mEditingHeld = false;
  // The vehicle a first press of Delete asked about, and when.
  std::string mDeleteAsked;
  uint32_t mDeleteAskedAt = 0;
};

#endif
