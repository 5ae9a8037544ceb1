#ifndef QV_CONSOLEQV_CONSOLEMATCHHOST_H
#define QV_CONSOLEQV_CONSOLEMATCHHOST_H

#include "util/HostSlot.h"

#include <string>
#include <vector>

class Label;

// What the console needs of match setup, which sits above it, beyond the
// match facts every folder asks for (the logged-in user, the current slot's
// wiring state and the slot labels' refresh come from MatchFacts): the user
// records, the match maker with its slots and the point and weight label
// of a vehicle. Match setup installs the real one at start-up; tests install
// fakes. current() answers the installed host, or a neutral one: no users
// and no records, no current slot (empty names, "NOCURRENTSLOT" for a
// unique name, false for a rename) and no slots; it logs one
// line per kind of call.
class ConsoleMatchHost : public util::HostSlot<ConsoleMatchHost> {
public:
  static constexpr const char* kNoCurrentSlot = "NOCURRENTSLOT";

  virtual ~ConsoleMatchHost();

  // User records.
  virtual void login(const std::string& userName) = 0;
  virtual std::vector<std::string> getUserNames() = 0;
  virtual bool getFloatRecord(const std::string& key, float& value) = 0;
  virtual bool setFloatRecord(const std::string& key, float value) = 0;
  virtual bool getStringRecord(const std::string& key, std::string& value) = 0;
  virtual bool setStringRecord(const std::string& key, const std::string& value) = 0;
  // What the player is to be told of the last failed save of his records;
  // empty when it succeeded.
  virtual std::string getUserSaveFailure() { return std::string(); }

  // The match maker.
  virtual void compileAllSlots() = 0;
  virtual void compileAndClearAllSlots() = 0;
  virtual bool selectSlot(int team, int slot) = 0;
  virtual bool hasCurrentSlot() = 0;
  virtual std::string getCurrentVehicleName() = 0;
  virtual std::string getCurrentVehicleDescription() = 0;
  virtual std::string getCurrentVehicleFile() = 0;
  virtual void clearCurrentSlotTemporarily() = 0;
  virtual void confirmClearedSlot() = 0;
  // Empties every slot that holds the compiled class (a vehicle deleted
  // from the disk), with its slot component's choice of it; answers how
  // many slots held it.
  virtual int clearSlotsHolding(const std::string& vmfPath) = 0;
  virtual std::string makeUniqueVehicleName(const std::string& reserved, const std::string& wanted) = 0;
  virtual bool renameCurrentVehicle(const std::string& name) = 0;
  virtual bool setCurrentVehicleDescription(const std::string& description) = 0;

  // Points and weights.
  virtual void setPointWeightLabel(Label& label, int pointCost, int weight) = 0;

  // The stand-in current() answers while no host is installed.
  static ConsoleMatchHost& neutral();
};

#endif
