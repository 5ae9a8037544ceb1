#ifndef QV_MATCH_VEHICLESLOT_H
#define QV_MATCH_VEHICLESLOT_H

#include "consoleqv/VehicleSlotView.h"

#include <cstdint>
#include <string>
#include <vector>

// One vehicle a slot can hold: its kind (0 user, 1 unofficial, 2 official,
// 3 tutorial) and a vehicle name or class path; an empty name is no vehicle.
struct VehicleChoice {
  int32_t kind = 1;
  std::string name;
};

// The GUI slot of one team slot: the vehicles the scenario offers for it,
// the one chosen, and the slot's kind. It shows the slot of the match maker
// with the same team and slot number.
class VehicleSlot : public VehicleSlotView {
public:
  static constexpr int32_t kNoChoice = 0xffff;

  VehicleSlot(int32_t team, int32_t slotNumber);
  ~VehicleSlot() override;

  int32_t getTeam() const { return mTeam; }
  int32_t getSlotNumber() const { return mSlotNumber; }

  void setSlotType(int32_t kind) { mSlotType = kind; }
  int32_t getSlotType() const { return mSlotType; }
  // Forgets every choice; no choice is current.
  void clearChoices();
  // Appends a choice; select makes it the current one.
  void addChoice(int32_t kind, const std::string& name, bool select);
  const std::vector<VehicleChoice>& getChoices() const { return mChoices; }
  int32_t getCurrentChoiceIndex() const { return mCurrentChoice; }
  // The current choice, or null when none is.
  const VehicleChoice* getCurrentChoice() const;
  // The vehicle now in the slot goes by this name.
  void setVehicleName(const std::string& name);
  const std::string& getVehicleName() const { return mVehicleName; }

  void setHighlighted(bool highlighted) override { mHighlighted = highlighted; }
  bool isHighlighted() const { return mHighlighted; }
  bool hasEditableVehicle() const override;

private:
  int32_t mTeam;
  int32_t mSlotNumber;
  int32_t mSlotType = 1;
  bool mHighlighted = false;
  std::vector<VehicleChoice> mChoices;
  int32_t mCurrentChoice = -1;
  std::string mVehicleName;
};

#endif
