#ifndef QV_MATCH_VEHICLESLOT_H
#define QV_MATCH_VEHICLESLOT_H

#include "gui/CompositeComponent.h"
#include "util/Point.h"
#include "util/RCPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class Button;

// One vehicle a slot can hold: its kind (0 user, 1 unofficial, 2 official,
// 3 tutorial) and a vehicle name or class path; an empty name is no vehicle.
struct VehicleChoice {
  int32_t kind = 1;
  std::string name;
};

// The slot proper of a vehicle slot: the vehicles the scenario offers for
// one team slot, the one chosen, and the tile of the vehicle the match
// maker's slot holds inside an outline of the vehicle's kind. Dropping a
// vehicle tile on it loads that vehicle as the user's; dragging its own
// vehicle away empties it. It acts only for a team slot the match maker
// has, and only while one of its choices is current.
class ContainedVehicleSlot : public ConsoleComponent {
public:
  static constexpr int32_t kNoChoice = 0xffff;
  static constexpr float kWidth = 360.0f;
  static constexpr float kHeight = 340.0f;
  // Half widths of the outlines in GUI units: they scale with the slot, so
  // the kind's frame, the highlight around it and the tile inside never
  // cover one another.
  static constexpr float kOfficialLineWidth = 18.0f;
  static constexpr float kLineWidth = 8.0f;

  ContainedVehicleSlot(int32_t team, int32_t slotNumber);
  ~ContainedVehicleSlot() override;

  int32_t getTeam() const { return mTeam; }
  int32_t getSlotNumber() const { return mSlotNumber; }
  void setSlotType(int32_t kind) { mSlotType = kind; }
  int32_t getSlotType() const { return mSlotType; }
  void clearChoices();
  // Empties the player's own choices (kind user) that name the class, or
  // all of them when the path is empty; a slot's official and unofficial
  // vehicles stay.
  void forgetChoices(const std::string& vmfPath);
  // Appends a choice; select makes it current, and the first choice is
  // current unless a later one is selected.
  void addChoice(int32_t kind, const std::string& name, bool select);
  const std::vector<VehicleChoice>& getChoices() const { return mChoices; }
  int32_t getCurrentChoiceIndex() const { return mCurrentChoice; }
  // The current choice, or null when none is.
  const VehicleChoice* getCurrentChoice() const;
  void setVehicleName(const std::string& name);
  void setHighlighted(bool highlighted) { mHighlighted = highlighted; }
  bool isHighlighted() const { return mHighlighted; }
  bool isDraggingOut() const { return mDraggingOut; }

  bool hasSeveralChoices() const { return mChoices.size() > 1; }
  bool hasPrevious() const { return mCurrentChoice != 0; }
  bool hasNext() const;
  void previous();
  void next();
  // False when the choice names a vehicle the slot could not load.
  bool loadCurrentChoice();
  // An empty slot whose current choice the scenario filled with one of its
  // own vehicles gets that vehicle back; true when it did.
  bool giveBackScenarioVehicle();
  void selectThisSlot();
  void announceSelection();
  std::string currentFlyoverText() const;
  std::string previousFlyoverText() const;
  std::string nextFlyoverText() const;

  void drawSelf() override;
  bool handleComponentEvent(const Event& event) override;

private:
  bool hasValidChoice() const;
  // The match maker has the team slot (now its current one) and a choice
  // is current.
  bool acts() const;
  void setCurrentChoice(int32_t kind, const std::string& name);
  std::string flyoverText(int32_t index, const char* key) const;
  void buildOutlines();
  void drawTile();
  void handleDragComplete(const Event& event);
  void handleDragCancel();
  // The current choice dragged out of the slot: remembered, so that a
  // drop elsewhere that is refused gives it back, and told when it was
  // one the scenario gave.
  void emptyDraggedOut();
  // A drop's vehicle the slot could not take: the slot gets its choice
  // back, the slot it came from its vehicle, and the player is told why.
  void refuseDrop(const Event& event, const VehicleChoice& before, const std::string& dropped);
  void takeBackDraggedOut();

  int32_t mSlotType = 1;
  int32_t mTeam;
  int32_t mSlotNumber;
  bool mDraggingOut = false;
  bool mHighlighted = false;
  bool mOutlinesBuilt = false;
  std::vector<math::Point> mOutline;
  std::vector<math::Point> mHighlightOutline;
  std::vector<VehicleChoice> mChoices;
  // The choices as the scenario gave them.
  std::vector<VehicleChoice> mGivenChoices;
  VehicleChoice mDraggedOut;
  int32_t mCurrentChoice = -1;
};

// The GUI slot of one team slot on the vehicle-selection screen: the slot
// proper in the middle and an arrow on each side that steps through its
// choices. The layout makes it 900 by 340; the match maker fills it. Its
// SlotVehicleSelected carries the team in bits 8 to 15 of i and the slot in
// bits 0 to 7 (0 for no slot).
class VehicleSlot : public CompositeComponent {
public:
  static constexpr int32_t kNoChoice = ContainedVehicleSlot::kNoChoice;
  static constexpr int kLabelColor = 13;

  VehicleSlot(int32_t team, int32_t slotNumber);
  ~VehicleSlot() override;

  int32_t getTeam() const { return mContainedSlot->getTeam(); }
  int32_t getSlotNumber() const { return mContainedSlot->getSlotNumber(); }
  void setSlotType(int32_t kind) { mContainedSlot->setSlotType(kind); }
  int32_t getSlotType() const { return mContainedSlot->getSlotType(); }
  void clearChoices() { mContainedSlot->clearChoices(); }
  void addChoice(int32_t kind, const std::string& name, bool select) { mContainedSlot->addChoice(kind, name, select); }
  bool giveBackScenarioVehicle() { return mContainedSlot->giveBackScenarioVehicle(); }
  const std::vector<VehicleChoice>& getChoices() const { return mContainedSlot->getChoices(); }
  int32_t getCurrentChoiceIndex() const { return mContainedSlot->getCurrentChoiceIndex(); }
  const VehicleChoice* getCurrentChoice() const { return mContainedSlot->getCurrentChoice(); }
  void setVehicleName(const std::string& name) { mContainedSlot->setVehicleName(name); }
  // The current choice's name, or empty without one.
  std::string getVehicleName() const;
  // Marks the slot as the chosen one for drawing.
  void setHighlighted(bool highlighted) { mContainedSlot->setHighlighted(highlighted); }
  bool isHighlighted() const { return mContainedSlot->isHighlighted(); }
  // MatchMaker::slotHasWiring of this slot, when it holds a vehicle.
  bool hasWiring() const;
  // Whether the slot holds a vehicle the player may edit.
  bool hasEditableVehicle() const { return hasWiring(); }

  ContainedVehicleSlot& getContainedSlot() { return *mContainedSlot; }
  Button& getPrevButton() { return *mPrevButton; }
  Button& getNextButton() { return *mNextButton; }

  void drawSelf() override;
  bool handleComponentEvent(const Event& event) override;

private:
  RCPtr<Button> mPrevButton;
  RCPtr<Button> mNextButton;
  RCPtr<ContainedVehicleSlot> mContainedSlot;
  // The part the pointer last flew over, whose hover text the slot shows;
  // null over none of them.
  ConsoleComponent* mFlyoverPart = nullptr;
};

#endif
