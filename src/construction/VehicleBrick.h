#ifndef QV_CONSTRUCTION_VEHICLEBRICK_H
#define QV_CONSTRUCTION_VEHICLEBRICK_H

#include "construction/DragCursor.h"
#include "construction/HoloBoxBrick.h"
#include "gui/ConsoleTile.h"

#include <string>

class VehicleVM;

// The holo-box brick of a stored vehicle (a compiled class below
// "Vehicles"): its tile is the chassis's texture, it knows the chassis
// model and the vehicle's category (the folder below "Vehicles"), a click
// announces it to the vehicle screen and a drag carries it to a vehicle
// slot. It is allowed when its chassis and every component its class lists
// ("specifyComponents") are.
class VehicleBrick : public HoloBoxBrick {
public:
  static constexpr const char* kSystemObject = "VehicleSystemObject";
  static constexpr const char* kVehiclesFolder = "Vehicles";
  static constexpr int kOutlineWidth = 4;

  // What the draw-cursor functor copies into.
  VehicleBrick();
  // A brick of the .vmf path, named namePrefix() + path; draws a loading
  // frame when made.
  explicit VehicleBrick(const std::string& path);
  explicit VehicleBrick(const RCPtr<VMProxy>& proxy);
  VehicleBrick(const VehicleBrick& other) = default;
  VehicleBrick& operator=(const VehicleBrick& other) = default;
  ~VehicleBrick() override;

  Kind getKind() const override { return Kind::Vehicle; }
  std::string getChassisModelName() const override { return mChassisModelName; }
  const std::string& getCategory() const { return mCategory; }
  std::string getChassisClassName() const;
  graphics::Texture* getTileTexture() const { return mTile.getTexture(); }

  void drawSelf() override;
  bool handleComponentEvent(const Event& event) override;
  bool isAuthorized() override;
  bool initialize() override;
  // MajorChange with class name and description, at once.
  void select() override;

  // The category of a vehicle path: the folder below "Vehicles", or empty.
  static bool categorize(const std::string& path, std::string& category);
  // Starts the drag of a vehicle tile: the event carries the text, the
  // cursor draws the brick named namePrefix() + path.
  static void startDrag(const std::string& initiator, const std::string& path, const std::string& eventText);
  static void clearDragCursor();

protected:
  VehicleVM* getVehicleVM(const char* where) const;
  bool isChassisAuthorized();

private:
  void fetchTexture();

  std::string mChassisModelName;
  ConsoleTile mTile;
  std::string mCategory;
};

// Draws a copy of a dragged vehicle brick centred on the pointer, without
// its selection outline.
class VehicleBrickDrawCursorFunctor : public DrawCursorFunctor {
public:
  explicit VehicleBrickDrawCursorFunctor(const std::string& brickName);
  void draw(float x, float y) override;
  const VehicleBrick& getBrick() const { return mBrick; }

private:
  VehicleBrick mBrick;
  int mHalfWidth = 0;
  int mHalfHeight = 0;
};

#endif
