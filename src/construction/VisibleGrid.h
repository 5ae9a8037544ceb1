#ifndef QV_CONSTRUCTION_VISIBLEGRID_H
#define QV_CONSTRUCTION_VISIBLEGRID_H

#include "gui/ConsoleComponent.h"
#include "util/Color.h"
#include "util/Point.h"
#include "wiring/PhysicalProxy.h"

#include <optional>

#include <string>

struct Event;
class APGrid;
class AttachPointSet;
class CSSWiringState;

namespace construction {

// The chassis seen from above on the component screen: the attach-point
// grids of the current vehicle, one square per cell, with the cells of
// placed components, of the selected one and the footprint of a dragged
// one marked. Clicks select the component under the pointer, drops place
// dragged components, drags move placed ones. It keeps nothing of the
// vehicle: every use asks the match setup for the current slot's state.
//
// The grid's position is the GUI point of the grid origin; grid point
// (gx, gy) lies at the GUI offset (-gy * scale, -gx * scale) from it, the
// vehicle's front up the screen.
class VisibleGrid : public ConsoleComponent {
public:
  static constexpr const char* kName = "VisibleGrid";
  static constexpr int kScreenDivisor = 2000;
  static constexpr float kInsetFraction = 0.12f;
  static constexpr float kFreeLineWidth = 8.0f;
  static constexpr float kOccupiedLineWidth = 12.0f;
  static constexpr float kFacingLineWidth = 10.0f;
  static constexpr int kSelectedPalette = 8;        // white
  static constexpr int kFreeMarkPalette = 15;       // yellow
  static constexpr int kCollidingMarkPalette = 14;  // red

  explicit VisibleGrid(float scaling);

  // The turn about the up axis, in degrees, of a component facing 'n', 's',
  // 'e' or 'w' (any other facing reads as north).
  static float facingAngle(char facing);

  float getScale() const { return mScale; }
  float getCellSize() const { return mCellSize; }
  float getInset() const { return mInset; }
  int getHoveredGrid() const { return mHoveredGrid; }
  bool isMoving() const { return mMoving; }
  // The component a move took off the chassis, until its drop places it
  // again (or it is put back where it was).
  bool holdsPickedUp() const { return mPickedUp.has_value(); }

  void pixelsToGrid(float& x, float& y) const;
  void guiToGrid(float& x, float& y) const;
  void updateHoveredGrid(float gx, float gy);
  void updateHoverFromEvent(const Event& event);
  // The grid whose cell array holds the GUI point (first in list order),
  // or null.
  const APGrid* cellAtGui(float x, float y) const;
  bool isOverCell(float x, float y) const { return cellAtGui(x, y) != nullptr; }
  // The grid's name over a grid's cell array, else empty.
  std::string componentAt(float x, float y) override;
  void drawSelf() override;
  math::Point getUpperLeft(float x, float y, const math::Point& center, const AttachPointSet& set,
                           char facing) const;
  // The dragged component's model, footprint and facing mark at the GUI
  // point.
  void drawComponentAt(const math::Point& point, const PhysicalProxy& component);
  bool handleComponentEvent(const Event& event) override;
  void selectAt(float gx, float gy);
  bool beginMoveAt(int px, int py);
  void deleteSelectedComponent();
  bool canPlaceAt(const math::Point& point, const PhysicalProxy& component) const;
  // A component dragged from the parts bin was let go at the pixel and no
  // one took it: the footprint outline goes, and when the pointer was over
  // the chassis (onVehicle) or one of its grids, the console's line says
  // why it could not go there.
  void refuseDrop(int px, int py, const PhysicalProxy& component, bool onVehicle);

private:
  static CSSWiringState* state();
  void drawGrid(const APGrid& grid, const Color& color);
  // A set's cells (centre in the grid's frame).
  void drawSet(const APGrid& grid, const AttachPointSet& set, const math::Point& center, const Color& color);
  // The cells the component dragged at the GUI point would take, by the
  // check a drop there makes: yellow where it fits, red where a cell is
  // taken or off the grid (every cell red where the drop is refused).
  void drawFootprint(const math::Point& point, const PhysicalProxy& component);
  void queueComponentEvent(const PhysicalProxy& component, bool added);
  bool handleTargeted(const Event& event);
  // A move that did not place its component ends with the component where
  // it was before the move.
  void putBackPickedUp();

  float mScale;
  float mInset;
  float mCellSize;
  bool mMoving = false;
  int mHoveredGrid = -1;
  std::optional<PhysicalProxy> mPickedUp;
};

}  // namespace construction

#endif
