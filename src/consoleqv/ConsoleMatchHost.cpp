/*
 * Supplies the match host used while no match setup is installed. Its overrides return empty,
 * false or fixed answers, and most pass through small helpers that log what is missing before they
 * answer. The set of texts already logged is the only state, so calls never change a later answer.
 */
#include "consoleqv/ConsoleMatchHost.h"

#include "util/ErrorLog.h"

#include <set>

namespace {

// Answers as if there were no match setup: nothing stored, no slot.
class NeutralMatchHost : public ConsoleMatchHost {
public:
  void login(const std::string&) override { note("no users"); }
  std::vector<std::string> getUserNames() override {
    note("no users");
    return {};
  }
  // The output argument is left as it was, so a caller must look at the result before using the
  // value.
  bool getFloatRecord(const std::string&, float&) override { return noRecord(); }
  bool setFloatRecord(const std::string&, float) override { return noRecord(); }
  bool getStringRecord(const std::string&, std::string&) override { return noRecord(); }
  bool setStringRecord(const std::string&, const std::string&) override { return noRecord(); }
  void compileAllSlots() override { note("no slots to compile"); }
  void compileAndClearAllSlots() override { note("no slots to compile"); }
  bool selectSlot(int, int) override { return noSlot(); }
  bool hasCurrentSlot() override { return noSlot(); }
  std::string getCurrentVehicleName() override { return noSlotText(); }
  std::string getCurrentVehicleDescription() override { return noSlotText(); }
  std::string getCurrentVehicleFile() override { return noSlotText(); }
  void clearCurrentSlotTemporarily() override { noSlot(); }
  void confirmClearedSlot() override { noSlot(); }
  // Answers without a log line, unlike the other slot calls.
  int clearSlotsHolding(const std::string&) override { return 0; }
  std::string makeUniqueVehicleName(const std::string&, const std::string&) override {
    // Called for its log line alone; the answer is the fixed name, whatever was wanted.
    noSlot();
    return kNoCurrentSlot;
  }
  bool renameCurrentVehicle(const std::string&) override { return noSlot(); }
  bool setCurrentVehicleDescription(const std::string&) override { return noSlot(); }
  void setPointWeightLabel(Label&, int, int) override { note("no slot labels"); }

private:
  void note(const char* what) {
    // insert reports false for a text already held. The text is the key, so login followed by
    // getUserNames logs "no users" once, and the two compile calls share a line too.
    if (!mLogged.insert(what).second) return;
    ErrorLog::printError("ConsoleMatchHost: match setup is not installed; %s.\n", what);
  }
  bool noRecord() {
    note("no user records");
    return false;
  }
  bool noSlot() {
    note("no current slot");
    return false;
  }
  std::string noSlotText() {
    noSlot();
    return std::string();
  }
  std::set<std::string> mLogged;
};

}  // namespace

ConsoleMatchHost::~ConsoleMatchHost() = default;

ConsoleMatchHost& ConsoleMatchHost::neutral() {
  static NeutralMatchHost neutral;
  return neutral;
}
