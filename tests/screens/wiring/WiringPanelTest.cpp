// The wiring panel over a vehicle: view, tile names and look-ups, the end
// of a tile drag, and the selection with its two-step protocol.

#include "WiringPanelFixture.h"

#include "construction/WireDefaults.h"

#include <gtest/gtest.h>

namespace {

using qvtest::WiringPanelTest;

}  // namespace

TEST_F(WiringPanelTest, TheViewMapsThePanelCentreAndClampsTheZoom) {
  panel->setSize(1000.0f, 500.0f);
  // The panel measures 1000 by 500, so this is its centre, which shows panel point (0, 0) as long
  // as the view has no offset.
  float x = 500.0f, y = 250.0f;
  panel->guiToPanel(x, y);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, 0.0f);
  x = 600.0f;
  panel->guiToPanel(x, y);
  EXPECT_FLOAT_EQ(x, 100.0f * 0.5625f) << "0.5625 panel units a GUI unit";
  // The zoom counts panel units for each GUI unit, so zooming in makes the number smaller. The
  // limits are 0.53 and 1.4, and both steps here would go past one of them.
  panel->zoomIn();
  EXPECT_FLOAT_EQ(panel->getZoom(), 0.53f);
  panel->setZoom(1.3f);
  panel->zoomOut();
  EXPECT_FLOAT_EQ(panel->getZoom(), 1.4f);
}

TEST_F(WiringPanelTest, FittingAndAutomaticPlacement) {
  panel->setSize(1000.0f, 500.0f);
  panel->zoomToFit();
  EXPECT_FLOAT_EQ(panel->getZoom(), 0.5625f) << "nothing to fit";
  addTile("Timer", 0, 0);
  panel->zoomToFit();
  // A single tile would allow a closer view than this, but the fit does not go below 1 here.
  EXPECT_FLOAT_EQ(panel->getZoom(), 1.0f);
  // The offset is added to a panel point before it is scaled. With -125 the tile's centre at (125,
  // 125) comes to 0, which is the middle of the panel.
  EXPECT_FLOAT_EQ(panel->getOffsetX(), -125.0f);
  EXPECT_FLOAT_EQ(panel->getOffsetY(), -125.0f);

  // Tiles without a place keep the chassis's order, a quarter turned and
  // packed: front at the top, the vehicle's left (greater grid y) at the left.
  const auto unplacedAt = [&](float x, float y) {
    // The component gets a place on the chassis but none on the panel, which is what makes its
    // tile unplaced.
    LogicalProxy* proxy = addComponent(state, "Lamp");
    proxy->setPosition(x, y);
    return proxy->getID();
  };
  const int front = unplacedAt(0.4f, 0.0f);
  const int rearLeft = unplacedAt(-0.4f, 0.3f);
  const int rearRight = unplacedAt(-0.4f, -0.3f);
  // Adding components has marked the state as changed. Clearing the mark here lets the last check
  // of this test judge the placement alone.
  state.setDirty(false);
  panel->setSize(2150.0f, 1600.0f);
  panel->placeUnplacedTiles();
  // Reading through a const reference cannot mark the state as changed.
  const WiringState& view = state;
  const float step = WiringPanel::TILE_SIZE * WiringPanel::kPlacementStep;
  const auto at = [&](int id) {
    const ComponentProxy* placed = view.getProxyByID(id);
    return std::make_pair(placed->getPanelX(), placed->getPanelY());
  };
  // Rows follow the grid x from high to low and columns the grid y from high to low. The y values
  // 0.3, 0 and -0.3 make three columns, and the front component with y = 0 takes column 1 of row
  // 0.
  EXPECT_EQ(at(front), std::make_pair(step, 0.0f)) << "the front row, the middle column";
  EXPECT_EQ(at(rearLeft), std::make_pair(0.0f, step));
  EXPECT_EQ(at(rearRight), std::make_pair(2 * step, step));
  EXPECT_FALSE(state.isDirty()) << "placing a tile changes nothing the vehicle saves";
}

// Where the wiring screen shows a vehicle's tiles: each inside the panel of
// the layout (2150 by 1600 GUI units) with a margin, at least 32 pixels
// wide at 800 by 600, however the components lie on the chassis.
class ShowingAVehicle : public WiringPanelTest {
protected:
  void SetUp() override {
    WiringPanelTest::SetUp();
    addPhysical("Dot", "", "Hit");
    state.setGridList(makeGrid(1.0f, 1.0f));
    panel->setSize(2150.0f, 1600.0f);
  }
  void place(float x, float y) {
    // Works on a copy of the catalogue's prototype. The copy needs an ID of its own, because the
    // same prototype serves for each component placed.
    PhysicalProxy dot = *mCatalog.findPhysicalProxy("Dot");
    dot.assignNewID();
    dot.clearPlaced();
    // A failed ASSERT in a helper ends the helper and not the test, so the coordinates are printed
    // to show which cell was refused.
    ASSERT_TRUE(state.placeComponent(x, y, dot)) << x << " " << y;
  }
  // Every tile's pixel box lies inside the panel by at least a few pixels,
  // and a tile is 32 pixels wide or more.
  void expectAllInView(const std::string& layout) {
    // A tile has 250 panel units, so 32 pixels need a zoom of at most 250 / 320 = 0.78125.
    const float tilePixels = WiringPanel::TILE_SIZE / panel->getZoom() / 10.0f;
    EXPECT_GE(tilePixels, 32.0f) << layout;
    const WiringState& view = state;
    for (int i = 0; i < view.getComponentCount(); ++i) {
      const ComponentProxy* tile = view.getProxy(i);
      // The reverse of guiToPanel: add the offset, divide by the zoom, count from the panel's
      // centre, and divide by 10 to get pixels.
      const float left = (panel->getWidth() * 0.5f + (tile->getPanelX() + panel->getOffsetX()) / panel->getZoom()) / 10.0f;
      const float top = (panel->getHeight() * 0.5f + (tile->getPanelY() + panel->getOffsetY()) / panel->getZoom()) / 10.0f;
      EXPECT_GE(left, 4.0f) << layout << " tile " << i;
      EXPECT_GE(top, 4.0f) << layout << " tile " << i;
      // The panel is 215 pixels wide and 160 high, so with the margin a tile must end by 211
      // across and by 156 down.
      EXPECT_LE(left + tilePixels, panel->getWidth() / 10.0f - 4.0f) << layout << " tile " << i;
      EXPECT_LE(top + tilePixels, panel->getHeight() / 10.0f - 4.0f) << layout << " tile " << i;
    }
  }
};

TEST_F(ShowingAVehicle, EveryTileIsInViewAndLegible) {
  struct Layout {
    const char* name;
    std::vector<std::pair<float, float>> cells;
  };
  // At the largest zoom that keeps tiles legible, 0.78125, the panel shows about 1680 by 1250
  // panel units. Eight tiles of 250 in one column need 2000, so the line from front to back fits
  // only if it is broken up.
  const Layout layouts[] = {
      {"three far apart", {{0.4f, 0.0f}, {0.0f, 0.3f}, {-0.4f, -0.3f}}},
      {"one", {{0.2f, 0.2f}}},
      {"eight in a line from front to back",
       {{0.4f, 0.0f}, {0.3f, 0.0f}, {0.2f, 0.0f}, {0.1f, 0.0f}, {0.0f, 0.0f}, {-0.1f, 0.0f}, {-0.2f, 0.0f}, {-0.3f, 0.0f}}},
      {"twelve in a block",
       {{0.2f, 0.2f}, {0.2f, 0.1f}, {0.2f, 0.0f}, {0.2f, -0.1f}, {0.1f, 0.2f}, {0.1f, 0.1f}, {0.1f, 0.0f}, {0.1f, -0.1f},
        {0.0f, 0.2f}, {0.0f, 0.1f}, {0.0f, 0.0f}, {0.0f, -0.1f}}},
  };
  for (const Layout& layout : layouts) {
    state.setGridList(makeGrid(1.0f, 1.0f));
    for (const auto& [x, y] : layout.cells) place(x, y);
    panel->showVehicle();
    expectAllInView(layout.name);
  }
}

TEST_F(ShowingAVehicle, ThePlayersViewStaysUntilTheVehicleChanges) {
  place(0.4f, 0.0f);
  place(-0.4f, 0.3f);
  panel->showVehicle();
  const float fittedX = panel->getOffsetX();
  // The shift and the zoom step stand for what a player does to the view, and showing the same
  // vehicle again must not undo them.
  panel->setOffsetX(fittedX + 900.0f);
  panel->zoomOut();
  const float zoom = panel->getZoom();
  panel->showVehicle();
  EXPECT_FLOAT_EQ(panel->getOffsetX(), fittedX + 900.0f) << "the same vehicle again";
  EXPECT_FLOAT_EQ(panel->getZoom(), zoom);

  // A new component counts as a change of the vehicle, so the view is fitted again and the
  // player's shift is given up.
  place(0.0f, -0.3f);
  panel->showVehicle();
  expectAllInView("a component added");

  WiringState other;
  other.setGridList(makeGrid(1.0f, 1.0f));
  host.state = &other;
  // Far from any fitted offset, so it shows whether the view was touched. It also puts the first
  // vehicle's tiles out of view, and the last check can pass only if coming back fits the view
  // anew.
  panel->setOffsetX(5000.0f);
  panel->showVehicle();
  EXPECT_FLOAT_EQ(panel->getOffsetX(), 5000.0f) << "a vehicle without components: nothing to fit";
  // The other state is local to this test, so the host must not be left pointing at it.
  host.state = &state;
  panel->showVehicle();
  expectAllInView("back to the first vehicle");
}

TEST_F(WiringPanelTest, TileNamesCarryIDs) {
  const std::string prefix = WiringPanel::kTilePrefix;
  struct Case {
    std::string name;
    int id;
  };
  // At most eight digits are read, so 123456789 gives 12345678. The prefix must match in upper and
  // lower case, and without it the result is -1. After the prefix a missing number gives 0, a
  // leading space and a minus sign are accepted, and reading stops at the first other character.
  const Case cases[] = {{prefix + "42", 42},     {prefix + "123456789", 12345678}, {"wiringpanelcomponentid#42", -1},
                        {prefix, 0},             {"WiringPanel", -1},               {prefix + " -7x", -7}};
  for (const Case& c : cases) EXPECT_EQ(WiringPanel::idFromTileName(c.name), c.id) << c.name;

  const int timer = addTile("Timer", 0, 0);
  const int lamp = addTile("Lamp", 100, 0);
  const int wire = addWire(timer, lamp).getID();
  // The panel's own name is matched without regard to case, unlike the tile prefix above.
  EXPECT_TRUE(panel->matchesName("wiringPANEL"));
  EXPECT_TRUE(panel->matchesName(WiringPanel::tileName(lamp)));
  // Wires use the same form of name as tiles, so a name alone does not tell which of the two it
  // means.
  EXPECT_TRUE(panel->matchesName(WiringPanel::tileName(wire)));
  // The name is well formed, but no component or wire has this ID, and the panel answers only to
  // IDs that exist.
  EXPECT_FALSE(panel->matchesName(WiringPanel::tileName(wire + 100)));
  EXPECT_EQ(panel->componentWithName("WIRINGPANEL"), panel);
  EXPECT_EQ(panel->componentIndexFromTileName(WiringPanel::tileName(lamp)), 1);
  EXPECT_EQ(panel->wireIndexFromTileName(WiringPanel::tileName(wire)), 0);
  EXPECT_EQ(panel->wireFromTileName(WiringPanel::tileName(wire))->getID(), wire);

  // Hit testing at GUI points: panel (x, y) is GUI (500 + x / 0.5625, 250 + y / 0.5625).
  panel->setSize(1000.0f, 500.0f);
  // Turns a panel point into the GUI point that shows it. This holds while the panel is 1000 by
  // 500 with the initial zoom and no offset.
  auto at = [&](float x, float y) { return panel->componentAt(500 + x / 0.5625f, 250 + y / 0.5625f); };
  EXPECT_EQ(at(50, 10), WiringPanel::tileName(timer));
  // The timer covers x from 0 to 250 and the lamp from 100 to 350, so 150 lies on both.
  EXPECT_EQ(at(150, 10), WiringPanel::tileName(lamp)) << "the higher index wins where tiles overlap";
  // The help text belongs to whatever the latest componentAt call found, so this check must
  // directly follow the hit on the lamp.
  EXPECT_EQ(panel->getQuickHelp(), state.getProxyByID(lamp)->getDescriptionText());
  EXPECT_EQ(at(0.0f, 10), "WiringPanel") << "an edge is off the tile";
  EXPECT_EQ(panel->getQuickHelp(), WiringPanel::kBackgroundHelp) << "the background says how to move the view";
  // The tag sits halfway between the two press points (125, 125) and (225, 125).
  EXPECT_EQ(at(175, 125), WiringPanel::tileName(wire)) << "tags win over tiles";
  EXPECT_EQ(panel->componentAt(1001, 10), "") << "outside the panel";

  // Without a wiring state the look-ups find nothing, even for names that were good a moment ago.
  host.state = nullptr;
  EXPECT_EQ(panel->componentIndexFromTileName(WiringPanel::tileName(lamp)), -1);
  EXPECT_EQ(panel->componentFromTileName(WiringPanel::tileName(lamp)), nullptr);
  EXPECT_FALSE(panel->matchesName(WiringPanel::tileName(lamp)));
}

TEST_F(WiringPanelTest, ComponentsWithoutEventsCannotBeWired) {
  // The timer has events and a writable property, the lamp has writable properties but no events,
  // and the gauge has an event but a read-only property.
  const int ids[] = {addTile("Timer", 0, 0), addTile("Lamp", 0, 0), addTile("Gauge", 0, 0)};
  const ComponentProxy& timer = tile(ids[0]);
  const ComponentProxy& lamp = tile(ids[1]);
  const ComponentProxy& gauge = tile(ids[2]);
  char type = 0;
  EXPECT_TRUE(WiringPanel::canWire(timer, lamp, &type));
  // The letter comes from the lamp's first property, which is declared as bright/f/s.
  EXPECT_EQ(type, 's');
  // The third argument may be left out when the caller does not need the letter.
  EXPECT_FALSE(WiringPanel::canWire(lamp, timer));
  EXPECT_FALSE(WiringPanel::canWire(timer, gauge)) << "no writable property";
}

// --- completing a tile drag ---

class TileDrag : public WiringPanelTest {
protected:
  void SetUp() override {
    WiringPanelTest::SetUp();
    timer = addTile("Timer", 0, 0);
    // The tiles lie apart, with the lamp from x = 500 and the gauge from y = 500, so a point on
    // one of them is on no other.
    lamp = addTile("Lamp", 500, 0);
    gauge = addTile("Gauge", 0, 500);
  }
  // A drag from the panel point on the source to the point on the target.
  std::vector<Event> drag(int source, float sx, float sy, int target, float tx, float ty) {
    // The target is set by hand afterwards, so the caller decides which tile the drag starts on
    // even if another one lies at the point.
    Event start = mouse(EvMouseDragLeftStart, sx, sy);
    start.target = WiringPanel::tileName(source);
    offer(start);
    Event move = mouse(EvMouseDragLeftQueryDrop, tx, ty, 0, EvWiringPanelDrag);
    // Component IDs are positive here, so a target of zero or less stands for the background.
    move.target = target > 0 ? WiringPanel::tileName(target) : "WiringPanel";
    offer(move);
    // Drops the events of the start and the move, so the caller gets those of the completion
    // alone.
    takeEvents();
    Event done = move;
    done.type = EvMouseDragLeftComplete;
    offer(done);
    return takeEvents();
  }
  int timer = 0;
  int lamp = 0;
  int gauge = 0;
};

TEST_F(TileDrag, ADropOnTheStartOrTheBackgroundMovesTheSelectedTiles) {
  tile(timer).setSelected(true);
  tile(gauge).setSelected(true);
  std::vector<Event> events = drag(timer, 100, 100, timer, 150, 120);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EvWiringCompletedTileMoveUI);
  // The drag covers (50, 20). Both ends are cut to whole pixels of 5.625 panel units, so the
  // result may be off by almost one pixel.
  EXPECT_NEAR(tile(timer).getPanelX(), 50, 6);
  // The gauge was not dragged itself. It moves along because it is selected, from 500 to 520.
  EXPECT_NEAR(tile(gauge).getPanelY(), 520, 6);
  EXPECT_FLOAT_EQ(tile(lamp).getPanelX(), 500) << "unselected tiles stay";
  events = drag(timer, 100, 100, -1, 100, 1000);
  EXPECT_EQ(types(events), std::vector<int>{EvWiringCompletedTileMoveUI});
  // The second drag adds 900 to the 520 of the first. Two drags can each be off by one pixel of
  // 5.625 units, hence the tolerance of 12.
  EXPECT_NEAR(tile(gauge).getPanelY(), 1420, 12);
  EXPECT_EQ(state.getWireCount(), 0);
}

TEST_F(TileDrag, WithTwoTilesSelectedADropOnAThirdFails) {
  tile(timer).setSelected(true);
  tile(gauge).setSelected(true);
  // With two tiles selected it would be unclear where a wire should start, so the drop neither
  // makes a wire nor moves anything.
  EXPECT_EQ(types(drag(timer, 100, 100, lamp, 600, 100)), std::vector<int>{EvWiringFailedTileDragUI});
  EXPECT_FLOAT_EQ(tile(timer).getPanelX(), 0);
  EXPECT_EQ(state.getWireCount(), 0);
  // With one tile left in the selection the drop may make a wire, so this time it fails for
  // another reason.
  tile(gauge).setSelected(false);
  EXPECT_EQ(types(drag(timer, 100, 100, gauge, 100, 600)), std::vector<int>{EvWiringFailedTileDragUI})
      << "the gauge has no writable property";
  EXPECT_EQ(state.getWireCount(), 0);
}

TEST_F(TileDrag, ADropOnAnotherTileMakesANamedColouredWire) {
  tile(timer).setSelected(true);
  // The colour chosen on the panel is handed to the new wire.
  panel->setWireColor(3);
  ticks = 5000;
  std::vector<Event> events = drag(timer, 100, 110, lamp, 620, 130);
  ASSERT_EQ(types(events), (std::vector<int>{EvRequestChangeWiringSelection, EvWiringCompletedNewWireUI,
                                              EvDoDisplayConsoleString}));
  ASSERT_EQ(state.getWireCount(), 1);
  const LogicalWire& wire = state.getWire(0);
  EXPECT_EQ(wire.getName(), "Wire1");
  EXPECT_EQ(wire.getWireColor(), 3);
  // The wire starts with the timer's first event and the lamp's first property. The value 0.5 is
  // the default from that property's declaration, bright/f/s/0.5/0/1.
  EXPECT_EQ(wire.getSourceEvent(), "Tick");
  EXPECT_EQ(wire.getDestProp(), "bright");
  EXPECT_EQ(wire.getValue(), "0.5");
  EXPECT_EQ(wire.getCTime(), clock.getMillisecondsSinceStart());
  EXPECT_NEAR(wire.getSourceX(), 100, 6);
  EXPECT_NEAR(wire.getDestX(), 120, 6);
  // The event carries whole numbers, so the fraction of the press point is lost.
  EXPECT_EQ(events[1].x, static_cast<int>(wire.getDestX()));
  EXPECT_EQ(panel->getDesiredSelection(), WiringPanel::kSelectWire);
  // Completing the drag has only asked for the new wire to be selected. Until this confirmation
  // the timer is still the selected tile.
  confirm();
  EXPECT_TRUE(state.getWire(0).isSelected());
  EXPECT_FALSE(tile(timer).isSelected());

  // The confirmation moved the selection to the wire, and the next drag needs the timer selected
  // again.
  tile(timer).setSelected(true);
  // The names are put in reverse order on purpose. A search going through the wires just once
  // would meet Wire1 at the second wire, move on to Wire2 and miss that the first wire has it.
  state.getWire(0).setName("Wire2");
  addWire(timer, lamp).setName("Wire1");
  drag(timer, 100, 110, lamp, 620, 130);
  ASSERT_EQ(state.getWireCount(), 3);
  EXPECT_EQ(state.getWire(2).getName(), "Wire3");
}

TEST_F(TileDrag, WithoutAVehicleADragFailsQuietly) {
  tile(timer).setSelected(true);
  host.state = nullptr;
  qvtest::LogCapture log("e");
  // Called directly, without a drag before it. A missing vehicle is an ordinary case here, so
  // there is a failure event but no error line.
  panel->completeTileDrag();
  EXPECT_EQ(types(takeEvents()), std::vector<int>{EvWiringFailedTileDragUI});
  EXPECT_EQ(log.text(), "");
}

// --- selection ---

TEST_F(WiringPanelTest, ModifiersDecideWhatSelectingATileDoes) {
  const int a = addTile("Timer", 0, 0);
  const int b = addTile("Lamp", 300, 0);
  const int c = addTile("Lamp", 600, 0);
  const int wire = addWire(a, b).getID();
  struct Case {
    int mod;
    bool aBefore, cBefore;
    bool a, c;
  };
  // Without a modifier the pressed tile replaces the selection. Control toggles it and keeps the
  // rest, shift adds it, and with both held control decides. A plain press on a selected tile
  // makes no request, so the first row starts with c unselected.
  const Case cases[] = {
      {0, true, false, false, true},
      {Event::kModControl, true, true, true, false},
      {Event::kModControl, true, false, true, true},
      {Event::kModShift, true, true, true, true},
      {Event::kModShift | Event::kModControl, true, true, true, false},
  };
  for (const Case& k : cases) {
    // The flags are set directly, so the cases do not depend on what the one before left behind.
    tile(a).setSelected(k.aBefore);
    tile(c).setSelected(k.cBefore);
    state.getWire(0).setSelected(true);
    Event press = mouse(EvMouseDownLeft, 700, 100, k.mod);
    offer(press);
    ASSERT_EQ(panel->getDesiredSelection(), WiringPanel::kSelectComponent) << k.mod;
    confirm();
    EXPECT_EQ(tile(a).isSelected(), k.a) << k.mod;
    EXPECT_EQ(tile(c).isSelected(), k.c) << k.mod;
    // A wire does not stay selected next to a tile, whichever modifier is held.
    EXPECT_FALSE(state.getWire(0).isSelected());
  }
  panel->requestSelectionChange(WiringPanel::kSelectWire, wire);
  confirm();
  EXPECT_TRUE(state.getWire(0).isSelected());
  // It works the other way round as well: selecting the wire has cleared the tiles.
  EXPECT_EQ(panel->getNumSelectedComponents(), 0);
  EXPECT_EQ(panel->getSelectionType(), WiringPanel::kSelectedWire);
  EXPECT_EQ(panel->getSelectedWire(), &state.getWire(0));
}

TEST_F(WiringPanelTest, TheRubberBandTakesWholeTilesOnly) {
  const int a = addTile("Timer", 0, 0);
  const int b = addTile("Lamp", 300, 0);
  addTile("Lamp", 600, 0);
  for (int reversed = 0; reversed < 2; ++reversed) {
    panel->deselectAllComponents();
    // From (-10, -10) to (425, 260): a whole, b half covered.
    Event start = mouse(EvMouseDragLeftStart, reversed ? 425 : -10, reversed ? 260 : -10);
    // A drag that starts on the background draws a band, while one that starts on a tile would
    // move it or make a wire.
    start.target = "WiringPanel";
    offer(start);
    Event move = mouse(EvMouseDragLeftQueryDrop, reversed ? -10 : 425, reversed ? -10 : 260, 0, EvWiringPanelDrag);
    move.target = "WiringPanel";
    offer(move);
    move.type = EvMouseDragLeftCancel;
    offer(move);
    EXPECT_EQ(panel->getDesiredSelection(), WiringPanel::kApplyRubberBand) << "a cancelled band is still applied";
    confirm();
    EXPECT_TRUE(tile(a).isSelected()) << reversed;
    EXPECT_FALSE(tile(b).isSelected()) << reversed;
    EXPECT_EQ(panel->getSelectionType(), WiringPanel::kSelectedOneComponent);
    EXPECT_EQ(panel->getSelectedComponent(), &tile(a));
  }
}

TEST_F(WiringPanelTest, DeletingALogicComponentTakesItsWiresAlong) {
  const int a = addTile("Timer", 0, 0);
  const int b = addTile("Lamp", 300, 0);
  addWire(a, b);
  addWire(b, a);
  tile(b).setSelected(true);
  takeEvents();
  // Deleting works on the selection, so the ID is not needed and -1 is passed.
  panel->requestSelectionChange(WiringPanel::kDeleteSelection, -1);
  confirm();
  EXPECT_EQ(state.getComponentCount(), 1);
  // One wire left the lamp and the other ended at it, so wires in both directions have to go.
  EXPECT_EQ(state.getWireCount(), 0);
  const std::vector<Event> events = takeEvents();
  // The removed wires get no event of their own in this list. The selection is announced last,
  // when the lamp is gone.
  ASSERT_EQ(types(events), (std::vector<int>{EvRequestChangeWiringSelection, EvLogicalComponentRemoved,
                                             EvWiringDeletedCompsUI, EvGoManagerChangeNotify,
                                             EvWiringSelectionClearedNotify}));
  EXPECT_EQ(events[1].s, "Lamp Lamp1");
}

TEST_F(WiringPanelTest, APhysicalTileInTheSelectionDeletesNothing) {
  addPhysical("Dot", "", "Hit");
  state.setGridList(makeGrid(1.0f, 1.0f));
  PhysicalProxy dot = *mCatalog.findPhysicalProxy("Dot");
  dot.assignNewID();
  // Placed before the timer is added, so the physical component has index 0.
  ASSERT_TRUE(state.placeComponent(0.0f, 0.0f, dot));
  const int a = addTile("Timer", 0, 0);
  state.getProxy(0)->setSelected(true);
  tile(a).setSelected(true);
  takeEvents();
  panel->deleteSelection();
  // The timer could be deleted on its own, but one physical tile in the selection protects all of
  // it.
  EXPECT_EQ(state.getComponentCount(), 2);
  EXPECT_EQ(types(takeEvents()), (std::vector<int>{EvWiringDeletedCompsUI, EvGoManagerChangeNotify}));
  panel->announceSelection();
  const std::vector<Event> events = takeEvents();
  ASSERT_EQ(events.size(), 1u);
  // The text has three parts, each opened by a colon: physical IDs, logic IDs and wire names. With
  // IDs 12 and 15 it would read ": 12 : 15 : ".
  EXPECT_EQ(events[0].s, ": " + std::to_string(state.getProxy(0)->getID()) + " : " + std::to_string(a) + " : ");
}

TEST_F(WiringPanelTest, AnnouncementsListTheSelection) {
  const int a = addTile("Timer", 0, 0);
  const int b = addTile("Lamp", 300, 0);
  LogicalWire& wire = addWire(a, b);
  wire.setName("Wire1");
  takeEvents();
  panel->announceSelection();
  EXPECT_EQ(types(takeEvents()), std::vector<int>{EvWiringSelectionClearedNotify});
  wire.setSelected(true);
  panel->announceSelection();
  std::vector<Event> events = takeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EvWiringSelectionNotify);
  // Empty parts keep their colons, so a reader can tell by position that this name is a wire's.
  EXPECT_EQ(events[0].s, ": : : Wire1 ");
  wire.setSelected(false);
  tile(a).setSelected(true);
  panel->announceSelection();
  events = takeEvents();
  EXPECT_EQ(events[0].s, ": : " + std::to_string(a) + " : ");
}

TEST_F(WiringPanelTest, ASecondConfirmationSaysItHadNothingToDo) {
  addTile("Timer", 0, 0);
  panel->requestSelectionChange(WiringPanel::kClearSelection, -1);
  mLog.clear();
  confirm();
  EXPECT_EQ(mLog.text(), "");
  confirm();
  EXPECT_EQ(mLog.text(),
            "WiringPanel::confirmSelectionChange called with no desired selection (getting called more than once per "
            "RequestChangeWiringSelection event, maybe?)\n");
  // The second confirmation still announces the selection although it had nothing to change, so
  // the cleared event comes twice.
  EXPECT_EQ(types(takeEvents()), (std::vector<int>{EvRequestChangeWiringSelection, EvWiringSelectionClearedNotify,
                                                   EvWiringSelectionClearedNotify}));
}

TEST_F(WiringPanelTest, StaleSelectionsAreErrorLinesNotEnds) {
  const int a = addTile("Timer", 0, 0);
  const int b = addTile("Lamp", 300, 0);
  addWire(a, b).setSelected(true);
  addWire(a, b).setSelected(true);
  mLog.clear();
  // With two wires selected the answer is still yes, and the broken rule of one wire at most goes
  // to the log.
  EXPECT_TRUE(panel->isWireSelected());
  // Adding a tile brings about the mixed state of tiles and a wire that selecting through requests
  // avoids.
  tile(a).setSelected(true);
  EXPECT_EQ(panel->getSelectionType(), WiringPanel::kSelectedComponentsAndWire);
  // No component or wire has this ID, which is how a request looks when its object has gone before
  // the confirmation.
  panel->requestSelectionChange(WiringPanel::kSelectComponent, 999999);
  confirm();
  panel->requestSelectionChange(WiringPanel::kSelectWire, 999999);
  confirm();
  panel->removeLogicalComponent(999999);
  // The calls above have dropped the two selected wires, so isWireSelected() is false by now and
  // there is no wire to return.
  EXPECT_EQ(panel->getSelectedWire(), nullptr);
  EXPECT_TRUE(mLog.contains("WiringPanel::isWireSelected: ct<2 failed"));
  EXPECT_TRUE(mLog.contains("WiringPanel::getSelectionType: false failed"));
  EXPECT_TRUE(mLog.contains("WiringPanel::selectComponent: curTile != NULL failed"));
  EXPECT_TRUE(mLog.contains("WiringPanel::selectWire: link != NULL failed"));
  EXPECT_TRUE(mLog.contains("WiringPanel::removeLogicalComponent: prox != NULL failed"));
  EXPECT_TRUE(mLog.contains("WiringPanel::getSelectedWire: isWireSelected() failed"));
}

TEST_F(WiringPanelTest, ATypedInstanceNameBecomesAnIdentifier) {
  const int a = addTile("Lamp", 0, 0);
  addTile("Lamp", 300, 0);
  tile(a).setSelected(true);
  // The edits go to a copy, and the vehicle changes only when the copy is handed to
  // replaceSelectedComponent.
  LogicalProxy edited = static_cast<const LogicalProxy&>(tile(a));
  edited.setName("my relay");
  ASSERT_TRUE(panel->replaceSelectedComponent(edited));
  EXPECT_EQ(tile(a).getName(), "my_relay");
  // The second tile holds Lamp2, so the number is raised to the next free one.
  edited.setName("Lamp2");
  ASSERT_TRUE(panel->replaceSelectedComponent(edited));
  EXPECT_EQ(tile(a).getName(), "Lamp3") << "another component's name is taken";
  // The tile is still selected after two replacements, and its present name must not count against
  // it. Otherwise saving an unchanged name would give Lamp4.
  edited.setName("Lamp3");
  ASSERT_TRUE(panel->replaceSelectedComponent(edited));
  EXPECT_EQ(tile(a).getName(), "Lamp3") << "its own name is free";
}

TEST_F(WiringPanelTest, ReplacingTheSelectedWireKeepsItsNameFree) {
  const int a = addTile("Timer", 0, 0);
  const int b = addTile("Lamp", 300, 0);
  addWire(a, b).setName("Wire1");
  LogicalWire& second = addWire(a, b);
  second.setName("Wire2");
  // Without a selected wire there is nothing to replace, and the caller learns it from the result.
  EXPECT_FALSE(panel->replaceSelectedWire(second)) << "nothing selected";
  second.setSelected(true);
  LogicalWire edited = second;
  edited.setValue("0.9");
  ASSERT_TRUE(panel->replaceSelectedWire(edited));
  // The wire keeps its name when another field is edited, although a wire of that name, itself, is
  // already in the vehicle.
  EXPECT_EQ(state.getWire(1).getName(), "Wire2");
  EXPECT_EQ(state.getWire(1).getValue(), "0.9");
  edited.setName("Wire1");
  ASSERT_TRUE(panel->replaceSelectedWire(edited));
  // If the wire being replaced counted as well, both names would be taken and it would become
  // Wire3.
  EXPECT_EQ(state.getWire(1).getName(), "Wire2") << "taken by the first wire, and its own old name is free";
}
