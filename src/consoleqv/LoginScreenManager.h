#ifndef QV_CONSOLEQV_LOGINSCREENMANAGER_H
#define QV_CONSOLEQV_LOGINSCREENMANAGER_H

#include "event/EventHandler.h"

#include <string>

class DropdownList;
class EditField;
class VehicleHoloBox;
struct Event;

// The login screen: the user list of the known users with the last login
// preselected, new users, and the login itself, which saves and empties
// the match slots, switches the user, refills the vehicle box, announces
// LoginUserChanged and moves the console to "ScenarioMode". User names
// become folder names, so every login reduces the name to an identifier
// first. It takes no event.
class LoginScreenManager : public event::EventHandler {
public:
  static constexpr const char* kUserListName = "UserList";
  static constexpr const char* kVehicleHoloBoxName = "vehicleHB";
  static constexpr const char* kNewUserFieldName = "NewUserEditField";
  static constexpr const char* kLastLoginKey = "user/rodevedod/world/lastLogin";
  static constexpr const char* kCreditsScenario = "scenarios/credits/s_testingground3.vmf";
  static constexpr int kReturnKey = 13;
  static constexpr int kConsoleMode = 1;

  static LoginScreenManager* getInstance();
  static void destroyInstance();

  ~LoginScreenManager() override = default;

  bool handleEvent(Event& event) override;
  // Binds the components, fills the user list and submits LOGNAME.
  void prepareNewUserField();
  virtual void populateUserList();
  // Logs the user in; the name used (reduced), or empty when refused.
  virtual std::string login(const std::string& name);

  std::string getLastLogin();
  void setLastLogin(const std::string& name);
  bool componentsFound() const { return mComponentsFound; }

private:
  LoginScreenManager() = default;

  void createNewUser();

  DropdownList* mUserList = nullptr;
  VehicleHoloBox* mVehicleHoloBox = nullptr;
  EditField* mNewUserField = nullptr;
  bool mComponentsFound = false;
  std::string mLastLogin;
};

#endif
