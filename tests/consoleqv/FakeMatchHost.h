/*
 * Stands in for the match side of the console with plain containers that a test fills and
 * inspects. Constructing it installs it in both registries, and destroying it puts the earlier
 * hosts back, so it has to outlive the console code that calls it, and nested ones have to end in
 * reverse order. `user` decides whose records are read and written, and `current` picks the slot
 * that the vehicle calls work on. Actions with no effect to model here just leave a line in
 * `calls`.
 */
#ifndef QV_TESTS_CONSOLEQV_FAKEMATCHHOST_H
#define QV_TESTS_CONSOLEQV_FAKEMATCHHOST_H

#include "consoleqv/ConsoleMatchHost.h"
#include "consoleqv/VehicleSlotView.h"
#include "gui/Label.h"
#include "util/NamedValueTable.h"
#include "wiring/MatchFacts.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace qvtest {

// A slot component that records its highlight.
class FakeSlot : public VehicleSlotView {
public:
  explicit FakeSlot(bool editable) : editable(editable) {}
  void setHighlighted(bool on) override { highlighted = on; }
  bool hasEditableVehicle() const override { return editable; }
  void drawSelf() override {}
  bool handleComponentEvent(const Event&) override { return false; }
  bool editable;
  bool highlighted = false;
};

// The match host with users, records and one slot per (team, slot) that a
// test fills, installed as the console's match host and as the match facts;
// every call is noted by name, in order.
class FakeMatchHost : public ConsoleMatchHost, public MatchFacts {
public:
  // A default-built one stands for an emptied slot: both clearing methods assign it.
  struct Slot {
    std::string name;
    std::string description;
    std::string file;
  };

  // The two saved pointers are declared last, so the containers already exist when install makes
  // this object reachable.
  FakeMatchHost() : mSaved(ConsoleMatchHost::install(this)), mSavedFacts(MatchFacts::install(this)) {}
  ~FakeMatchHost() override {
    MatchFacts::install(mSavedFacts);
    ConsoleMatchHost::install(mSaved);
  }

  void login(const std::string& name) override {
    calls.push_back("login " + name);
    user = name;
    // Logging in again with a known name keeps the list as it is, so names stay unique and in
    // order of first login.
    if (std::find(users.begin(), users.end(), name) == users.end()) users.push_back(name);
  }
  std::vector<std::string> getUserNames() override { return users; }
  std::string getUserSaveFailure() override { return saveFailure; }
  std::string getCurrentUserName() override { return user; }
  bool getFloatRecord(const std::string& key, float& value) override {
    auto found = floats.find(user + "/" + key);
    // Records are keyed by user and key together: "gamma" for user "A" is stored under "A/gamma"
    // and is not found once "B" logs in. On a miss `value` is left untouched.
    if (user.empty() || found == floats.end()) return false;
    value = found->second;
    return true;
  }
  bool setFloatRecord(const std::string& key, float value) override {
    if (user.empty()) return false;
    floats[user + "/" + key] = value;
    return true;
  }
  bool getStringRecord(const std::string& key, std::string& value) override {
    auto found = strings.find(user + "/" + key);
    if (user.empty() || found == strings.end()) return false;
    value = found->second;
    return true;
  }
  bool setStringRecord(const std::string& key, const std::string& value) override {
    if (user.empty()) return false;
    strings[user + "/" + key] = value;
    return true;
  }
  void compileAllSlots() override { calls.push_back("compileAllSlots"); }
  void compileAndClearAllSlots() override {
    // The flag is read at the moment of the call, so the noted text proves whether the clearing
    // happened inside a load. An absent flag counts as not loading.
    const bool* loading = namedFlags().find("areLoading");
    calls.push_back(std::string("compileAndClearAllSlots") + (loading && *loading ? " while loading" : ""));
  }
  bool selectSlot(int team, int slot) override {
    // Team 1, slot 2 gives 1 * 256 + 2 = 258; keys stay distinct while slots are 0 to 255. A key
    // of 0 in `current` means no slot. A failed selection keeps the previous one.
    const int key = team * 256 + slot;
    if (!slots.count(key)) return false;
    current = key;
    return true;
  }
  bool hasCurrentSlot() override { return current != 0; }
  std::string getCurrentVehicleName() override { return current ? slots[current].name : ""; }
  std::string getCurrentVehicleDescription() override { return current ? slots[current].description : ""; }
  std::string getCurrentVehicleFile() override { return current ? slots[current].file : ""; }
  void clearCurrentSlotTemporarily() override { calls.push_back("clearCurrentSlotTemporarily"); }
  void confirmClearedSlot() override {
    calls.push_back("confirmClearedSlot");
    // The fields are emptied but the key stays in the map, so selectSlot still finds this slot.
    slots[current] = Slot();
  }
  // Empties every slot with this file, the current one included, and returns how many: two slots
  // holding the same file give 2.
  int clearSlotsHolding(const std::string& vmfPath) override {
    calls.push_back("clearSlotsHolding " + vmfPath);
    int cleared = 0;
    for (auto& slot : slots) {
      if (slot.second.file != vmfPath) continue;
      slot.second = Slot();
      ++cleared;
    }
    return cleared;
  }
  // The current slot's own name does not count as taken, so a vehicle may keep it. With "Car" and
  // "Car2" in other slots, "Car" becomes "Car3": the number is always added to the wanted name,
  // not to the last candidate.
  std::string makeUniqueVehicleName(const std::string& reserved, const std::string& wanted) override {
    if (!current) return kNoCurrentSlot;
    std::string name = wanted;
    auto taken = [&](const std::string& candidate) {
      if (candidate == reserved) return true;
      for (const auto& slot : slots) {
        if (slot.first != current && slot.second.name == candidate) return true;
      }
      return false;
    };
    for (int n = 2; taken(name); ++n) name = wanted + std::to_string(n);
    return name;
  }
  bool renameCurrentVehicle(const std::string& name) override {
    // Noted before the check, so a rename refused for want of a slot still shows in `calls`.
    calls.push_back("rename " + name);
    if (!current) return false;
    slots[current].name = name;
    return true;
  }
  bool setCurrentVehicleDescription(const std::string& text) override {
    if (!current) return false;
    slots[current].description = text;
    return true;
  }
  void updateSlotLabels() override { calls.push_back("updateSlotLabels"); }
  void setPointWeightLabel(Label& label, int points, int weight) override {
    // Only the label's name is read; its text is not changed.
    pointLabels.push_back(label.getName() + " " + std::to_string(points) + " " + std::to_string(weight));
  }
  WSMWiringState* getCurrentWSMWS() override { return wsm; }
  CSSWiringState* getCurrentCSSWS() override { return css; }

  std::vector<std::string> calls;
  // What a failed save of the user's records would tell the player.
  std::string saveFailure;
  // Each points label written: "<label> <points> <weight>".
  std::vector<std::string> pointLabels;
  // The current slot's wiring state, as the screens see it; null for none.
  WSMWiringState* wsm = nullptr;
  CSSWiringState* css = nullptr;
  std::vector<std::string> users;
  std::string user;
  std::map<std::string, float> floats;
  std::map<std::string, std::string> strings;
  std::map<int, Slot> slots;
  int current = 0;

private:
  ConsoleMatchHost* mSaved;
  MatchFacts* mSavedFacts;
};

}  // namespace qvtest

#endif
