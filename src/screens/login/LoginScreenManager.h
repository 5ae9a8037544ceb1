#ifndef QV_SCREENS_LOGIN_LOGINSCREENMANAGER_H
#define QV_SCREENS_LOGIN_LOGINSCREENMANAGER_H

#include "event/EventHandler.h"
#include "screens/login/PlayerNames.h"

#include <string>

class DropdownList;
class EditField;
class VehicleHoloBox;
struct Event;

// The login screen: the user list of the known users with the last login
// preselected, new users, and the login itself, which saves and empties
// the match slots, switches the user, refills the vehicle box, announces
// LoginUserChanged and moves the console to "ScenarioMode". User names
// become folder names: a name that is no identifier as typed is refused
// before anything is made of it, and the console line says why (a name the
// game would only change is shown in the field as it would be kept). It
// takes no event.
class LoginScreenManager : public event::EventHandler {
public:
  // The line that names the player logged in (a layout may have none).
  static constexpr const char* kLoggedInLabelName = "LoggedInLabel";
  static constexpr const char* kLastLoginKey = "user/rodevedod/world/lastLogin";
  static constexpr const char* kCreditsScenario = "scenarios/credits/s_testingground3.vmf";
  static constexpr int kReturnKey = 13;
  // Why no player is made or logged in while the console is over a match.
  static constexpr const char* kMatchUnderWayLine =
      "A match is under way: go back to it, or leave it, before changing the player.";

  static LoginScreenManager* getInstance();
  static void destroyInstance();

  ~LoginScreenManager() override = default;

  bool handleEvent(Event& event) override;
  // Binds the components, fills the user list and submits LOGNAME.
  void prepareNewUserField();
  virtual void populateUserList();
  // Logs the user in; the name used, or empty when refused.
  virtual std::string login(const std::string& name);
  // Why the last name was refused, in the player's words.
  const std::string& getLastRefusal() const { return mLastRefusal; }

  std::string getLastLogin();
  void setLastLogin(const std::string& name);
  bool componentsFound() const { return mComponentsFound; }

private:
  LoginScreenManager() = default;

  void createNewUser();
  void refuse(const std::string& name, const std::string& reason, bool failure = true);
  static void showLoggedIn(const std::string& name);

  const std::string mUserListName = "UserList";
  const std::string mVehicleHoloBoxName = "vehicleHB";
  const std::string mNewUserFieldName = "NewUserEditField";
  DropdownList* mUserList = nullptr;
  VehicleHoloBox* mVehicleHoloBox = nullptr;
  EditField* mNewUserField = nullptr;
  bool mComponentsFound = false;
  std::string mLastLogin;
  std::string mLastRefusal;
  NameKeyRefusals mKeyRefusals;
};

#endif
