#ifndef QV_SCREENS_WIRING_WIRINGPANEL_H
#define QV_SCREENS_WIRING_WIRINGPANEL_H

#include "construction/DragCursor.h"
#include "gui/ConsoleComponent.h"
#include "screens/wiring/WireTagPlacer.h"
#include "screens/wiring/WiringDrawing.h"
#include "util/Color.h"
#include "wiring/LogicalProxy.h"

#include <string>
#include <vector>

struct Event;
class ComponentProxy;
class CSSWiringState;
class LogicalWire;
class WSMWiringState;
class WireDefaults;

// The editor in which the player lays out and wires the components of the
// current slot's vehicle: every component as a square tile on an unbounded
// plane, the wires between them with their tags. The player pans and zooms
// the plane, selects tiles and wires, moves tiles, drags new wires from tile
// to tile, drops logic components from the logic holo box and deletes the
// selection.
//
// The panel keeps no copy of the vehicle: positions, selected flags and IDs
// live in the components and wires of the current wiring state, fetched
// anew for every use. It holds only the view, a drag in progress, the
// modifier keys, the pending selection change and the wire colour. Without
// a current wiring state it draws nothing and takes no event that needs one.
//
// Panel coordinates: y down; the plane point (-panX, -panY) is drawn at the
// panel's centre and one GUI unit covers `zoom` panel units. Tiles and wire
// tags are no components of their own: they are named
// "WiringPanelComponentID#" + ID, and the panel answers for those names.
class WiringPanel : public ConsoleComponent {
public:
  static constexpr float TILE_SIZE = wiring_drawing::TILE_SIZE;
  static constexpr float kDefaultZoom = 0.5625f;
  static constexpr float kMinZoom = 0.53f;
  static constexpr float kMaxZoom = 1.4f;
  static constexpr float kZoomInStep = 0.75f;
  static constexpr float kZoomOutStep = 1.3333334f;
  // The most panel units a GUI unit the panel's own fits use: a tile is
  // then 32 pixels wide on an 800 by 600 screen (10 GUI units a pixel).
  static constexpr float kLegibleZoom = TILE_SIZE / (32.0f * 10.0f);
  // Automatic placement puts tiles this many tile widths apart.
  static constexpr float kPlacementStep = 1.1f;
  static constexpr const char* kTilePrefix = "WiringPanelComponentID#";
  static constexpr size_t kTilePrefixLength = 23;
  static constexpr size_t kTileDigits = 8;
  static constexpr const char* kPanelName = "WiringPanel";
  static constexpr const char* kTemporaryName = "TEMPORARY_NAME_SO_IT_DOES_NOT_CONFLICT_WITH_ITSELF";
  static constexpr int kFeedbackPaletteEntry = 8;
  // The hover text of the panel's background.
  static constexpr const char* kBackgroundHelp = "Drag with the right mouse button to move the view";

  // What getSelectionType answers.
  enum SelectionType {
    kSelectedNothing = 0,
    kSelectedOneComponent = 1,
    kSelectedComponents = 2,
    kSelectedWire = 3,
    kSelectedComponentsAndWire = 4
  };
  // mDesiredSelection.
  enum DesiredSelection {
    kNothingPending = 0,
    kSelectComponent = 1,
    kSelectWire = 2,
    kApplyRubberBand = 3,
    kClearSelection = 4,
    kDeleteSelection = 5
  };
  // mDragMode.
  enum DragMode { kNoDrag = 0, kPanning = 1, kRubberBand = 2, kTileDrag = 3, kDroppingLogic = 4 };

  WiringPanel();
  ~WiringPanel() override;

  // --- the component ---
  void drawSelf() override;
  ConsoleComponent* componentWithName(const std::string& name) override;
  ConsoleComponent* componentWithNameConst(const std::string& name) override;
  bool handleComponentEvent(const Event& event) override;
  bool acceptsFocus() const override { return true; }
  // The panel's own name in any case, or the name of one of its tiles or
  // wire tags.
  bool matchesName(const std::string& name) const override;
  // The tag, tile or panel under the GUI point (the parent's frame); sets
  // the hover text.
  std::string componentAt(float x, float y) override;

  // --- what the screens drive ---
  // The selection the inspector follows, the wire colour the player picks,
  // and the view (zoom and the two pan offsets, in panel units) that the
  // component picture-in-picture view borrows.
  int getSelectionType();
  // The single selected component, or null.
  ComponentProxy* getSelectedComponent();
  // The selected wire, or null.
  LogicalWire* getSelectedWire();
  // Applies the selection change the panel announced.
  void confirmSelectionChange();
  void clearSelection();
  void setWireColor(int colour) { mWireColor = colour; }
  int getWireColor() const { return mWireColor; }
  float getZoom() const { return mZoom; }
  void setZoom(float zoom) { mZoom = zoom; }
  float getOffsetX() const { return mPanX; }
  float getOffsetY() const { return mPanY; }
  void setOffsetX(float offset) { mPanX = offset; }
  void setOffsetY(float offset) { mPanY = offset; }
  // Zooms and pans so that every tile of the current vehicle fits.
  void zoomToFit();
  // The wiring screen comes up: when the vehicle shown is another than at
  // the last fit, or its physical components changed, every tile is fitted
  // into view; otherwise the player's pan and zoom stay.
  void showVehicle();
  // zoomToFit, at most at kLegibleZoom: the panel's own fits, on the
  // player's request and when a component is placed.
  void fitLegibly();

  // --- the vehicle ---
  WSMWiringState* getWiringState() const;
  CSSWiringState* getComponentState() const;

  // --- view ---
  void guiToPanel(float& x, float& y) const;
  void pixelsToPanel(float& x, float& y) const;
  void pushViewTransform() const;
  void popViewTransform() const;
  void enableClipping() const;
  void disableClipping() const;
  void zoomIn();
  void zoomOut();
  void clampZoom();
  // Gives each component without a panel position one from its place on
  // the chassis grid, without marking the vehicle changed: the tiles keep
  // the order of the components on the chassis, turned a quarter (front at
  // the top, the vehicle's left at the left), one step apart, so that as
  // many as the panel holds at kLegibleZoom fit; a tile whose place is
  // taken, or one past what the panel holds, goes to the first free place.
  void placeUnplacedTiles();

  // --- tiles by name and ID ---
  static std::string tileName(int id);
  // The ID a tile name carries; -1 for any other name.
  static int idFromTileName(const std::string& name);
  ComponentProxy* componentFromTileName(const std::string& name);
  LogicalWire* wireFromTileName(const std::string& name);
  int componentIndexFromTileName(const std::string& name) const;
  int wireIndexFromTileName(const std::string& name) const;
  int indexOfComponentID(int id) const;
  int indexOfWireID(int id) const;
  // Changing access (the vehicle is marked changed).
  ComponentProxy* componentWithID(int id);
  LogicalWire* wireWithID(int id);
  const ComponentProxy* getComponentByID(int id) const;
  // A wire may run from a source with an event to a destination with a
  // writable property; its type is then 's'.
  static bool canWire(const ComponentProxy& source, const ComponentProxy& dest, char* type = nullptr);

  // --- selection ---
  int getNumSelectedComponents() const;
  bool isWireSelected() const;
  bool replaceSelectedWire(const LogicalWire& wire);
  // The typed name is reduced to an identifier, then made unique.
  bool replaceSelectedComponent(const ComponentProxy& proxy);
  // Records the change and asks the wiring screen, which confirms it.
  void requestSelectionChange(int kind, int id);
  void announceSelection();
  void selectComponent(int id);
  void selectWire(int id);
  void applyRubberBand();
  void deselectAllComponents();
  void deselectAllWires();
  void deleteSelection();
  void removeLogicalComponent(int id);
  void selectComponentsInRect(float x1, float y1, float x2, float y2, bool overlap, bool toggle);
  int getDesiredSelection() const { return mDesiredSelection; }
  int getDesiredSelectionID() const { return mDesiredSelectionID; }

  // --- dragging ---
  // Moves the selected tiles, or makes a new wire, or does nothing, and
  // says which with one event.
  void completeTileDrag();
  int getDragMode() const { return mDragMode; }
  bool isZoomMode() const { return mZoomMode; }

  // --- drawing ---
  // The proxy's tile centred on its panel position, in the panel's view
  // and unclipped: the drag cursor of a logic brick.
  void drawTileAt(const ComponentProxy& proxy, float alpha);
  void drawNewWireFeedback();
  void drawMoveFeedback();
  void drawRubberBand();

  // The rules for new wires, read on first use and kept for the run.
  static WireDefaults& wireDefaults();

private:
  void post(int type, int x = 0, int y = 0);
  void reportFailed(const char* operation, const char* condition) const;
  bool onBackground(const std::string& target) const;
  void press(const Event& event);
  void click(const Event& event);
  void startLeftDrag(const Event& event);
  void moveLeftDrag(const Event& event);
  bool completeLeftDrag(const Event& event);
  void dropLogicComponent(const Event& event);
  void startPan(const Event& event);
  void stepPan(const Event& event);
  bool handleOtherEvent(const Event& event);
  void makeNewWire(WSMWiringState& ws, ComponentProxy& source, ComponentProxy& dest, char type);
  void drawWires(const WSMWiringState& ws, bool tags);
  void drawFeedback();
  int feedbackLineWidth() const;

  int mDesiredSelection = kNothingPending;
  int mDesiredSelectionID = -1;
  Color mFeedbackColor;
  int mDragMode = kNoDrag;
  float mDragStartX = 0.0f;
  float mDragStartY = 0.0f;
  int mDragSourceID = -1;
  float mDragCurrentX = 0.0f;
  float mDragCurrentY = 0.0f;
  int mDragTargetID = -1;
  bool mShiftDown = false;
  bool mCtrlDown = false;
  bool mZoomMode = false;
  float mZoom = kDefaultZoom;
  float mPanStartScreenX = 0.0f;
  float mPanStartScreenY = 0.0f;
  float mPanX = 0.0f;
  float mPanY = 0.0f;
  int mWireColor = 0;
  // What the last fit on showing was for: the wiring state and the IDs of
  // its physical components.
  const WSMWiringState* mFittedState = nullptr;
  std::vector<int> mFittedComponents;

  // Reused by every drawing pass, so that a frame allocates nothing once
  // they have grown.
  std::vector<const ComponentProxy*> mDrawComponents;
  std::vector<LogicalWire*> mDrawWires;
  WireTagPlacer mPlacer;
};

// Draws a dragged logic component's tile centred on the pointer, at the
// wiring panel's zoom and pan: the drag cursor of a logic brick, which the
// panel takes at the drop.
class LogBrickDrawCursorFunctor : public DrawCursorFunctor {
public:
  explicit LogBrickDrawCursorFunctor(const LogicalProxy& component);
  void draw(float x, float y) override;

private:
  LogicalProxy mComponent;
  WiringPanel* mPanel;
};

#endif
