#ifndef QV_CONSTRUCTION_VEHICLEPREVIEW_H
#define QV_CONSTRUCTION_VEHICLEPREVIEW_H

#include "construction/VisibleGrid.h"
#include "gui/ConsoleComponent.h"

#include <string>

struct Event;

namespace graphics {
class Structure;
}

// The component screen's view of the vehicle being built: the current
// slot's chassis model seen from above with its placed components, and the
// chassis grid over it. A right-button drag turns the model (the grid is
// hidden meanwhile); left-button work goes to the grid. The preview and its
// grid share position, size and alpha; a lookup of the grid's name finds
// the preview, which passes the grid's events on. The screens drive its zoom
// and view centre (a grid point drawn at the preview's position) and its
// grid, and the picture-in-picture views borrow it.
class VehiclePreview : public ConsoleComponent {
public:
  static constexpr float kDepthRange = 1200.0f;
  // Radians per GUI unit: 1.2 turns across the screen's width or height.
  static constexpr float kYawPerUnit = 0.00094245584f;
  static constexpr float kPitchPerUnit = 0.0012566077f;

  explicit VehiclePreview(float scaling);
  ~VehiclePreview() override;

  construction::VisibleGrid& getGrid() { return mGrid; }
  void setZoom(float zoom) { mZoom = zoom; }
  // Zoom 1.
  void resetZoom() { mZoom = 1.0f; }
  float getZoom() const { return mZoom; }
  void setViewCenter(float x, float y) {
    mViewCenterX = x;
    mViewCenterY = y;
  }
  float getViewCenterX() const { return mViewCenterX; }
  float getViewCenterY() const { return mViewCenterY; }
  void setShowGrid(bool show) { mShowGrid = show; }
  bool getShowGrid() const { return mShowGrid; }
  bool isRotating() const { return mRotating; }
  float getYawDrag() const { return mYawDrag; }
  float getPitchDrag() const { return mPitchDrag; }

  void drawSelf() override;
  ConsoleComponent* componentWithName(const std::string& name) override;
  ConsoleComponent* componentWithNameConst(const std::string& name) override { return componentWithName(name); }
  bool handleComponentEvent(const Event& event) override;
  void setPosition(const math::Position& position) override;
  void setSize(float width, float height) override;
  void setAlpha(float alpha) override;
  std::string componentAt(float x, float y) override;

  // A rectangle in the parent's GUI units.
  struct Area {
    float x0 = 0.0f, z0 = 0.0f, x1 = 0.0f, z1 = 0.0f;
  };
  // The preview has no size of its own (the layout adds it -1 by -1): it is
  // placed by the chassis model's origin, and what it covers follows the
  // current vehicle. This is that cover for a chassis: the model's bounding
  // box seen from above at the grid's scale (zoom and view centre not
  // applied, as for the hit test).
  Area areaOf(const graphics::Structure& chassis) const;
  // The current chassis's area; false without one.
  bool drawnArea(Area& area) const;

  bool isOverVehicle(float x, float y);
  void drawVehicle();
  // The current vehicle's placed components in the chassis model's frame
  // (the preview's own state is not used: the vehicle picture-in-picture
  // view draws them too).
  virtual void drawPhysicalComponents(float alpha);
  // The current vehicle's chassis model, or null.
  static graphics::Structure* currentChassisStructure();
  void rotateWithMouse(const Event& event);

private:
  void endRotation();

  construction::VisibleGrid mGrid;
  bool mRotating = false;
  bool mShowGrid = true;
  float mZoom = 1.0f;
  float mViewCenterX = 0.0f;
  float mViewCenterY = 0.0f;
  float mAnchorPixelX = 0.0f;
  float mAnchorPixelY = 0.0f;
  float mAnchorGuiX = 0.0f;
  float mAnchorGuiY = 0.0f;
  float mYawDrag = 0.0f;
  float mPitchDrag = 0.0f;
};

#endif
