#ifndef QV_MATCH_MATCHMAKER_H
#define QV_MATCH_MATCHMAKER_H

#include "match/MatchSlot.h"
#include "world/MatchLineup.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CSSWiringState;
class VMProxy;
class WSMWiringState;

// The file-name part of a path (no folder, no extension).
void vehicleNameFromPath(const std::string& path, std::string& name);

// The match about to be played: the teams' vehicle slots, the current one,
// what each holds, and the GUI slots that show them. A scenario builds the
// slots from its selection string; the screens load vehicles into the
// current slot and build on its wiring state.
class MatchMaker {
public:
  static constexpr const char* kNoCurrentSlot = "NOCURRENTSLOT";
  static constexpr const char* kAIVehicleFolder = "Scenarios/Vehicles/";
  static constexpr const char* kVehicleSystemObject = "VehicleSystemObject";
  static constexpr int kTeamCount = 8;

  static MatchMaker* getInstance();
  // Forgets the match maker; the next getInstance makes a fresh one.
  static void destroyInstance();

  MatchMaker();
  ~MatchMaker();
  MatchMaker(const MatchMaker&) = delete;
  MatchMaker& operator=(const MatchMaker&) = delete;

  // --- teams and slots ---
  bool initSlotsFromString(const std::string& selection);
  void setScenarioPath(const std::string& path);
  const std::string& getScenarioPath() const { return mScenarioPath; }
  const std::string& getScenarioDirectory() const { return mScenarioDirectory; }
  std::string getSlotPrefix() const { return mSlotPrefix; }
  bool selectSlot(int32_t team, int32_t slotNumber);
  bool getCurrentSlot(int32_t& team, int32_t& slotNumber) const;
  bool isSlotEmpty(int32_t team, int32_t slotNumber) const;
  bool slotHasWiring(int32_t team, int32_t slotNumber) const;
  std::string getSlotVMFPath(int32_t team, int32_t slotNumber) const;
  std::string getCurrentVMFPath() const;
  std::string getSlotExtends(int32_t team, int32_t slotNumber);
  std::string getCurrentVehicleName();
  std::string getCurrentVehicleDescription();
  bool setCurrentVehicleDescription(const std::string& text);
  int32_t getCurrentSlotType() const;
  int32_t getCurrentTeam() const;
  bool officialSlotsIntact() const;
  int32_t getCurrentPointTotal() const;
  int32_t getCurrentWeightTotal() const;
  bool setCurrentPointTotal(int32_t newPointTotal);
  bool setCurrentWeightTotal(int32_t newWeightTotal);
  int32_t getTeamPointTotal(int32_t team) const;
  int32_t getTeamWeightTotal(int32_t team) const;
  int32_t getTeamSlotCount(int32_t team) const;
  // The current slot's wiring state (WS) as the component screen's (CSS)
  // and the wiring screen's (WSM) interface, made empty when it has none;
  // null without a current slot or while a slot is cleared temporarily.
  CSSWiringState* getCurrentCSSWS();
  WSMWiringState* getCurrentWSMWS();
  // The current slot's wiring state itself, under the same rules.
  WiringState* getCurrentWiringState();
  void clearSlot(MatchSlot* slot);
  void clearAllSlots();
  // Empties every slot holding the class (compared without case), and its
  // GUI slot's choices of it; answers how many slots held it.
  int clearSlotsHolding(const std::string& vmfPath);
  // Before another player logs in: the slots' vehicles are saved and
  // compiled for the player who filled them, every slot is emptied, and
  // the GUI slots forget the player's own vehicles.
  void releasePlayersVehicles();
  void removeAllSlots();
  void clearCurrentSlotTemporarily();
  void restoreClearedSlot();
  void confirmClearedSlot();
  // Every slot the scenario filled that is empty now gets the scenario's
  // vehicle back (the scenario chosen again); answers how many did.
  int giveBackScenarioVehicles();
  bool isSlotTemporarilyCleared() const { return mSlotsTemporarilyCleared; }

  // The slots in list order; the current one, or null.
  const std::vector<MatchSlot>& getSlots() const { return mSlots; }
  MatchSlot* currentSlot();
  const MatchSlot* currentSlot() const;
  MatchSlot* findSlot(int32_t team, int32_t slotNumber);
  const MatchSlot* findSlot(int32_t team, int32_t slotNumber) const;

  // --- loading vehicles ---
  // Loads a stored vehicle, or a new one on a chassis, into the current slot.
  bool loadSlot(const std::string& path, int32_t kind);
  // Why the last loadSlot loaded nothing, for the player; empty after one
  // that loaded.
  const std::string& getLoadRefusal() const { return mLoadRefusal; }
  // Loads a scenario's vehicle (its folder first, then "Scenarios/Vehicles/").
  bool loadAIVehicle(const std::string& name, int32_t kind);
  bool loadAndUpdateCost(VMProxy& proxy);
  void announceComponents();
  void applyChassisGrid();
  bool isVehicleNameInUse(const std::string& path);
  std::string makeUniqueVehicleName(const std::string& reserved, const std::string& candidate);
  // Whether the last chassis loaded took the bare vehicle it had made
  // before rather than a new one.
  bool reusedBareVehicle() const { return mReusedBareVehicle; }
  // The vehicle names of the slots other than the current one.
  std::set<std::string> namesOfOtherSlots();
  bool copyVehicleIntoCurrentSlot(const std::string& path);
  // False, changing nothing, for a name that is not an ICE identifier.
  bool renameCurrentVehicle(const std::string& newName);

  // --- readiness and compiling ---
  // 0 when the match can start; else 1 (no scenario) plus 2 (an empty slot).
  int32_t checkReady() const;
  // What checkReady found lacking, in a player's words: no scenario, or the
  // first slot without a vehicle (and the default vehicle the scenario
  // named for it that could not be found); empty when ready.
  std::string describeNotReady() const;
  // "team T, slot S of the scenario NAME (...)": where a slot's vehicle
  // comes from, for messages about it.
  std::string describeSlot(const MatchSlot& slot) const;
  // "the scenario NAME (its source NAME.ice, compiled to PATH)", for the
  // scenario's class file at the path.
  static std::string describeScenario(const std::string& path);
  int32_t matchDefinitelyReady();
  bool compileAllSlots();
  // What the player is told of the last compileAllSlots that could not save
  // a vehicle ("The vehicle Scout could not be saved: ..."); empty when
  // every vehicle was saved.
  const std::string& readyFailure() const { return mReadyFailure; }
  // The match as it stands: the chosen scenario and each slot's vehicle
  // file, in slot order.
  MatchLineup lineup() const;
  // Hands the world the lineup of the match about to start (through
  // MatchWorld), once the slots are compiled.
  void handOverLineup() const;
  // The slot's changed vehicle saved and compiled; null for the current one.
  void saveSlot(MatchSlot* slot = nullptr);
  void compileAndClearAllSlots();

private:
  struct SlotToken;
  // A slot token of a selection string read (a team character, an
  // optional slot digit, a type letter, a mark, the vehicle name); a token
  // without a digit is numbered by the team's count of tokens so far.
  static SlotToken parseSlotToken(const std::string& token, int32_t teamCounts[kTeamCount]);
  // The token's slot made (or found again) and current, its GUI slot told
  // the type and given the vehicle as a choice, a '-' vehicle loaded; the
  // selection's status set as the token's letter, mark and load say.
  void applySlotToken(const SlotToken& token, const std::string& selection, std::set<std::string>& seen,
                      bool& status);
  void clearSlotContents(MatchSlot& slot);
  bool saveAndCompile(MatchSlot& slot, std::string& messages);

  bool mSlotsTemporarilyCleared = false;
  MatchSlot mClearedSlotBackup;
  std::string mLoadRefusal;
  std::string mSlotPrefix;
  std::string mScenarioPath;
  std::string mScenarioDirectory;
  std::vector<MatchSlot> mSlots;
  int32_t mCurrentIndex = -1;
  std::string mReadyFailure;
  bool mReusedBareVehicle = false;
};

// Shows compiler messages in the console; an empty text shows nothing.
void postConsoleText(const std::string& text);

#endif
