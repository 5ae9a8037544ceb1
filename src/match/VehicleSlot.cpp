#include "match/VehicleSlot.h"

#include "match/MatchMaker.h"

VehicleSlot::VehicleSlot(int32_t team, int32_t slotNumber) : mTeam(team), mSlotNumber(slotNumber) {}

VehicleSlot::~VehicleSlot() = default;

void VehicleSlot::clearChoices() {
  mChoices.clear();
  mCurrentChoice = kNoChoice;
}

void VehicleSlot::addChoice(int32_t kind, const std::string& name, bool select) {
  mChoices.push_back(VehicleChoice{kind, name});
  if (select) mCurrentChoice = static_cast<int32_t>(mChoices.size()) - 1;
}

const VehicleChoice* VehicleSlot::getCurrentChoice() const {
  if (mCurrentChoice < 0 || mCurrentChoice >= static_cast<int32_t>(mChoices.size())) return nullptr;
  return &mChoices[static_cast<size_t>(mCurrentChoice)];
}

void VehicleSlot::setVehicleName(const std::string& name) { mVehicleName = name; }

bool VehicleSlot::hasEditableVehicle() const {
  MatchMaker* match = MatchMaker::getInstance();
  return !match->isSlotEmpty(mTeam, mSlotNumber) && match->slotHasWiring(mTeam, mSlotNumber);
}
