// The wiring screen and its inspector on their own component tree: the
// widgets as the layout makes them, the wiring panel, and a wiring state of
// the wiring model with test components held by match setup's current slot.
// The player selects by pressing tiles and wire tags in the panel; the
// panel's request reaches the screen through the event queue, as the
// console's screens are offered events.
#include "FakeBricks.h"
#include "GuiFixture.h"
#include "ScreenFixture.h"
#include "ScreenMatch.h"

#include "construction/LogicalHoloBox.h"
#include "event/EventDispatcher.h"
#include "screens/wiring/WiringPanel.h"
#include "screens/wiring/WiringScreenManager.h"
#include "gui/ComponentTree.h"
#include "gui/ListBox.h"
#include "gui/ScreenRegion.h"
#include "match/PointWeightManager.h"
#include "support/AssertHooks.h"
#include "support/ChildProcess.h"
#include "support/GameFileFolder.h"
#include "support/LogCapture.h"
#include "util/MessageCatalogue.h"
#include "util/XMsg.h"
#include "wiring/LogicalProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/WiringState.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <set>

namespace {

constexpr const char* kLogicBrick = "Brick: Components/Logical/And.vmf";

// Fixture for both groups of tests. A test calls build() first, because the screen looks up its
// widgets in the tree when it is made, and then screen(), which makes it. Selections go the long
// way: press() hands a mouse event to the panel, the panel queues a request, and deliverQueued()
// passes it to the screen. Edits go the short way: the test sets a widget's value and
// majorChange() hands the event straight to the screen. Results are read from the widgets, the
// panel, the wiring state and the events still queued.
struct WiringScreenTest : qvtest::GuiTest {
  void SetUp() override {
    GuiTest::SetUp();
    // The catalogue belongs to the process, so it is emptied before loading and again in
    // TearDown(); otherwise texts would leak between tests. The two messages written next are the
    // ones the destination effect label is checked against.
    MessageCatalogue::process().clear();
    files.write("text/english.txt", "ACTIVATE_LABEL=activates\nSET_LABEL=sets to\n");
    // The program directory is global too. It is remembered here and put back in TearDown(), and
    // it must point at the temporary folder before loadMessages() looks for the text file.
    mSavedRoot = AssetTree::getInstance()->getProgramDirectory();
    AssetTree::getInstance()->setProgramDirectory(files.path());
    ASSERT_TRUE(XMsg::loadMessages());
    // Starting from a fresh tree keeps widgets of an earlier test from being found by name.
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Console", true);
    mode = tree->regionWithName("Console")->getOrCreateMode("WiringMode").get();
  }
  void TearDown() override {
    // The exists() check matters because getInstance() makes the screen when there is none. The
    // handler has to leave the dispatcher before the instance is destroyed, or the dispatcher
    // would keep a dangling pointer; the screen in turn goes before the tree whose widgets it
    // bound.
    if (WiringScreenManager::exists()) EventDispatcher::removeHandler(WiringScreenManager::getInstance());
    WiringScreenManager::destroyInstance();
    ComponentTree::resetInstance();
    state = RCPtr<WiringState>();
    AssetTree::getInstance()->setProgramDirectory(mSavedRoot);
    MessageCatalogue::process().clear();
    GuiTest::TearDown();
  }

  // The whole screen with the rows given; parts named in skip left out.
  void build(const std::vector<int>& rows, const std::set<std::string>& skip = {}) {
    qvtest::addNamed(*mode, new LogicalHoloBox, "logHB");
    qvtest::addNamed(*mode, new DropdownList(2400, 300, 300, 300, 20, 8), "logHBPickRow");
    panel = qvtest::addNamed(*mode, new WiringPanel, "WiringPanel");
    panel->setSize(2150.0f, 1600.0f);
    // Rows are added by number exactly as listed, so a list with a hole, such as 1 to 5 and then
    // 7, gives the screen a gap to stop at.
    for (int row : rows) qvtest::addInspectorRow(*mode, row, skip);
    qvtest::addWireInspector(*mode);
    // One brick of each kind: the screen shows a description for the logical one and ignores the
    // physical one.
    qvtest::addNamed(*mode, new qvtest::FakeBrick("Components/Logical/And.vmf", true, HoloBrick::Kind::Logical),
                     kLogicBrick);
    qvtest::addNamed(*mode, new qvtest::FakeBrick("Components/Physical/Radar.vmf", true, HoloBrick::Kind::Physical),
                     "Brick: Components/Physical/Radar.vmf");
  }
  // The screen, made on first use and offered the queued events as the
  // console's screens are.
  WiringScreenManager& screen() {
    if (!WiringScreenManager::exists()) {
      // Making the screen and registering it happen together and once per test. Without the
      // registration, requests queued by the panel would not reach it through processQueue().
      EventDispatcher::addHandler(WiringScreenManager::getInstance(), EventDispatcher::kPriorityScreens);
    }
    return *WiringScreenManager::getInstance();
  }
  template <class T>
  T& part(const std::string& name) {
    // The cast gives null both for an unknown name and for a widget of another type, so the
    // exception covers both and the test fails with the name instead of dereferencing null.
    T* found = dynamic_cast<T*>(tree->findComponent(name));
    if (found == nullptr) throw std::runtime_error("no component " + name);
    return *found;
  }
  bool hidden(const std::string& name) { return part<ConsoleComponent>(name).isHidden(); }
  // Bypasses the queue: the screen has handled the event when this returns, though anything it
  // queues in response is still waiting.
  void send(Event event) { screen().handleEvent(event); }
  void majorChange(const std::string& sender, float f = 0.0f) {
    // The calls in these tests leave f at 0. The new value is put in the widget beforehand, and
    // the screen reads it from there.
    Event event(EvMajorChange, sender);
    event.f = f;
    send(event);
  }
  // The current slot of match setup holds the wiring state; null for no
  // current slot.
  void holdState(WiringState* held) { match.holdState(*mode, held); }
  // A wiring state for the current slot, with logic components of the
  // classes, each a fresh ID; answers the IDs.
  std::vector<int> makeState(const std::vector<LogicalProxy>& prototypes) {
    // Replaces the state of an earlier call, so IDs from that call no longer resolve through
    // component(). A test that needs the old state alive must keep its own RCPtr.
    state = RCPtr<WiringState>(new WiringState);
    holdState(state.get());
    std::vector<int> ids;
    for (const LogicalProxy& prototype : prototypes) {
      LogicalProxy copy(prototype);
      // The fresh ID lets the same prototype be added more than once. The ID answered is read from
      // the component the state stores, not from this local copy.
      copy.assignNewID();
      ids.push_back(state->addLogicComponent(copy)->getID());
    }
    return ids;
  }
  // Properties are separated by spaces and their fields by slashes. In gain/f/s/1/0/10 the fields
  // are the name, the value type, the letter of the control, the initial value 1 and the range 0
  // to 10. Event names are separated by spaces as well.
  static LogicalProxy proto(const std::string& className, const std::string& properties, const std::string& events,
                            int points = 0) {
    LogicalProxy proxy;
    proxy.setClassName(className);
    proxy.setName(className);
    proxy.setPropertyStrings(properties);
    proxy.setEventNames(events);
    proxy.setPointCost(points);
    return proxy;
  }
  ComponentProxy* component(int id) { return state->getProxyByID(id); }
  // Delivers the events queued so far, as the frame loop does; what the
  // deliveries queue in turn stays queued.
  static void deliverQueued() {
    // The count is taken once, before the loop. With two events ready there are two processQueue()
    // calls, even if the first delivery queues three more; those three stay for announced() to
    // read.
    for (int ready = EventDispatcher::readyEventCount(); ready > 0; --ready) EventDispatcher::processQueue();
  }
  // The player presses the tile or wire tag with the ID in the panel,
  // holding shift if asked until the press is through; the panel's request
  // reaches the screen, which confirms it and follows.
  void press(int id, bool shift = false) {
    // Shift is given twice, in SDL's global modifier state and in the event's own mod field. The
    // global state stays set through the delivery and is then reset, so the next press is a plain
    // one.
    SDL_SetModState(shift ? KMOD_LSHIFT : KMOD_NONE);
    Event event(EvMouseDownLeft);
    event.target = WiringPanel::tileName(id);
    event.mod = shift ? Event::kModShift : 0;
    // The event goes directly to the panel; what passes through the queue is the panel's request.
    // The screen must already exist and be registered, or nobody confirms the selection.
    panel->handleComponentEvent(event);
    deliverQueued();
    SDL_SetModState(KMOD_NONE);
  }
  void selectWire(const LogicalWire* wire) { press(wire->getID()); }
  void selectComponent(int id) { press(id); }
  // The name of what the panel has selected, one component or one wire.
  std::string selectedName() {
    // A wire is asked for first, since the component getter is meant for the other kinds of
    // selection. A null component gives an empty name.
    if (panel->getSelectionType() == WiringPanel::kSelectedWire) return panel->getSelectedWire()->getName();
    ComponentProxy* selected = panel->getSelectedComponent();
    return selected != nullptr ? selected->getName() : std::string();
  }
  std::vector<std::string> items(const std::string& list) {
    std::vector<std::string> texts;
    DropdownList& dropdown = part<DropdownList>(list);
    for (int i = 0; i < dropdown.itemCount(); ++i) texts.push_back(dropdown.itemText(i));
    return texts;
  }
  bool componentInspectorShown() {
    // One visible row is enough to count as shown. With no rows bound the answer is false.
    bool any = false;
    for (const PropertySlot& slot : screen().getSlots()) any = any || !slot.isHidden();
    return any;
  }
  // The queued events the screen announces, in order.
  static std::vector<Event> announced() {
    std::vector<Event> kept;
    // Reads events that are queued but not yet delivered, which works because deliverQueued()
    // stops short of them. Filtering out other types lets the tests check the order by index.
    for (const Event& event : queuedEvents()) {
      if (event.type == EvWiringComponentSelectedUI || event.type == EvHelpSelection ||
          event.type == EvWiringOneCompSelectedUI || event.type == EvWiringOneWireSelectedUI) {
        kept.push_back(event);
      }
    }
    return kept;
  }
  // The event name list stands for the whole wire inspector here.
  bool wireInspectorShown() { return !hidden("InspectorWireEventName"); }

  qvtest::GameFileFolder files;
  std::string mSavedRoot;
  // What the points label shows for the points (the wiring screen shows
  // no weight).
  static std::string pointsText(int pointCost) {
    // The expected text is made by the same function the game uses for its label, so the tests
    // check which points are shown and not how they are formatted.
    Label label("", 5, Color(0, 255, 0));
    setPointWeightLabel(label, pointCost, -1);
    return label.getText();
  }
  std::string pointsShown() { return part<Label>("WSNameDescPointsAndWeightLabel").getText(); }

  qvtest::ScreenMatch match;
  ComponentTree* tree = nullptr;
  RegionMode* mode = nullptr;
  WiringPanel* panel = nullptr;
  RCPtr<WiringState> state;
};

// Binding.

TEST_F(WiringScreenTest, RowsBindUpToTheFirstMissingNumberAndAreHiddenWithTheInspectors) {
  // Binding counts up from row 1 and stops at the first number it can't find. Row 6 is missing, so
  // five slots result although row 7 exists. Slot indexes start at 0, so index 1 is row 2, the one
  // built without its ornament.
  build({1, 2, 3, 4, 5, 7}, {"InspectorPropertySlot2Ornament"});
  EXPECT_EQ(screen().getSlots().size(), 5u) << "row 7 is past the gap";
  EXPECT_EQ(screen().getSlots()[1].ornament, nullptr) << "a row binds without its ornament";
  EXPECT_FALSE(componentInspectorShown());
  for (const char* name : {"WiringPanelMode", "InspectorWireColor", "InspectorWireColorLabel", "HBWiringNameEditBox",
                           "HBWiringDescTextBox", "InspectorWiringNameEditField", "InspectorWireEventName",
                           "InspectorWireSourceValueVCSlider"}) {
    EXPECT_TRUE(hidden(name)) << name;
  }
}

TEST_F(WiringScreenTest, ARowWithoutItsColourControlEndsTheProgramAndNoRowsAtAllIsReported) {
  build({1, 2, 3}, {"InspectorPropertySlot3VCColor"});
  // The missing control ends the process, so the screen is made in a child and the test runner
  // survives. The child would return 0 if screen() came back, so a nonzero status shows that it
  // did not.
  const qvtest::ChildResult child = qvtest::runInChild([this] {
    screen();
    return 0;
  });
  EXPECT_TRUE(child.exited);
  EXPECT_NE(child.status, 0);
  EXPECT_NE(child.err.find("ComponentTree::crucialComponentPtrWithName(): Couldn't find component of correct type "
                           "with name: [InspectorPropertySlot3VCColor].\n"),
            std::string::npos)
      << child.err;

  // The screen was made in the child alone, so this process can still bind one to a new tree. Both
  // tree and mode are fetched again because the old pointers belong to the tree just reset.
  ComponentTree::resetInstance();
  tree = ComponentTree::getInstance();
  tree->createRoot("Console", true);
  mode = tree->regionWithName("Console")->getOrCreateMode("WiringMode").get();
  build({});
  // The recorder notes the failed assertion and lets execution go on, so the screen comes up with
  // an empty slot list that can be examined.
  qvtest::AssertRecorder asserts;
  screen();
  EXPECT_TRUE(asserts.fired("slots.size() > 0"));
  EXPECT_TRUE(screen().getSlots().empty());
}

// Events.

TEST_F(WiringScreenTest, TheValueButtonTurnsThePropertyButtonOffBeforeTheWriteBack) {
  build({1, 2});
  // A component is selected on purpose: the wire widgets still change what is visible, while the
  // write-back that follows is refused with a log line. That line is the evidence that the
  // write-back was attempted.
  const std::vector<int> ids = makeState({proto("Radar", "gain/f/s/1/0/10", "seen")});
  screen();
  selectComponent(ids[0]);
  qvtest::LogCapture log("e");
  // Both buttons start on and the property list is visible, so the checks below show a real
  // change: the button that sent the event wins and the other is switched off.
  part<vcButton>("InspectorWireSourcePropertyButton").setValue(1.0f);
  part<DropdownList>("InspectorWireSourcePropertyName").setHidden(false);
  part<vcButton>("InspectorWireSourceValueButton").setValue(1.0f);
  majorChange("InspectorWireSourceValueButton");
  EXPECT_EQ(part<vcButton>("InspectorWireSourcePropertyButton").snappedValue(), 0.0f);
  EXPECT_FALSE(screen().getSourceValueSlot().isHidden());
  EXPECT_TRUE(hidden("InspectorWireSourcePropertyName"));
  EXPECT_TRUE(log.contains("expected wire, found component")) << "then written back as a wire edit";

  // A button turned off changes no visibility, but is written back.
  log.clear();
  // The log was cleared just before, so the line found at the end comes from this second event.
  part<vcButton>("InspectorWireSourcePropertyButton").setValue(0.0f);
  majorChange("InspectorWireSourcePropertyButton");
  EXPECT_FALSE(screen().getSourceValueSlot().isHidden());
  EXPECT_TRUE(hidden("InspectorWireSourcePropertyName"));
  EXPECT_EQ(part<vcButton>("InspectorWireSourceValueButton").snappedValue(), 1.0f);
  EXPECT_TRUE(log.contains("expected wire, found component"));
}

TEST_F(WiringScreenTest, EachInspectorWidgetWritesBackWithItsOwnExpectedKind) {
  build({1, 2});
  const std::vector<int> ids = makeState({proto("Src", "level/f/s/1/0/10", "hit"), proto("Dst", "speed/f/s/5/0/100", "done")});
  // Source event and destination property are filled in so that the write-back of a wire selection
  // has all it needs and can reach the name.
  LogicalWire* w = state->addWire(ids[0], ids[1], LogicalWire::kSet);
  w->setSourceEvent("hit");
  w->setDestProp("speed");
  const int wireID = w->getID();
  screen();
  // Kind 0 from a row, 2 from the name field, 1 from the wire widgets: a
  // component selection refuses only 1, a wire selection only 0. What is
  // not refused is written back, the name field's text becoming the
  // selection's name.
  const struct {
    const char* sender;
    bool wireSelected;
    const char* logged;
  } cases[] = {{"InspectorPropertySlot2VCSlider", true, "expected component, found wire"},
               {"InspectorPropertySlot2VCSlider", false, nullptr},
               {"InspectorWireEventName", false, "expected wire, found component"},
               {"InspectorWireEventName", true, nullptr},
               {"InspectorWiringNameEditField", false, nullptr},
               {"InspectorWiringNameEditField", true, nullptr}};
  int n = 0;
  // Each case presses its target again, because the previous case may have renamed it or left the
  // other kind selected.
  for (const auto& each : cases) {
    press(each.wireSelected ? wireID : ids[0]);
    const std::string before = selectedName();
    // Numbering the texts from Written1 to Written6 keeps a name stored by an earlier case from
    // passing for a new write. The text is set after the press, since selecting refills the name
    // field.
    const std::string typed = "Written" + std::to_string(++n);
    part<EditField>("InspectorWiringNameEditField").setText(typed);
    // Capturing starts after the press, so messages from the selection itself can't be taken for a
    // refusal of the edit.
    qvtest::LogCapture log("e");
    majorChange(each.sender);
    const bool refusedAsMismatch = log.contains("Selection may be incorrect.");
    EXPECT_EQ(refusedAsMismatch, each.logged != nullptr) << each.sender << " " << each.wireSelected;
    if (each.logged != nullptr) {
      EXPECT_TRUE(log.contains(each.logged)) << each.sender;
      EXPECT_EQ(selectedName(), before) << "nothing written from " << each.sender;
    } else {
      EXPECT_EQ(selectedName(), typed) << "went on to write " << each.sender;
    }
  }
}

TEST_F(WiringScreenTest, TheModeControlSetsTheWireColourAndLeavingTheScreenClearsTheSelectionOnce) {
  build({1});
  const std::vector<int> ids = makeState({proto("And", "", "out")});
  // With its corner at the origin, the single tile has its centre half a tile away on both axes,
  // which gives the offset of minus half a tile expected further down.
  component(ids[0])->setPanelPosition(0.0f, 0.0f);
  screen();
  selectComponent(ids[0]);
  ASSERT_EQ(panel->getSelectionType(), WiringPanel::kSelectedOneComponent);
  // A value between two colours is cut toward zero; the selection goes.
  part<vcColor>("WiringPanelMode").setSnapStep(0.0f);
  // With the snap step at 0 the control keeps 2.9. Cutting toward zero gives colour 2, where
  // rounding would give 3.
  part<vcColor>("WiringPanelMode").setValue(2.9f);
  // The sender is spelled in lower case although the widget is WiringPanelMode: the screen matches
  // the name without regard to case.
  majorChange("wiringpanelmode");
  EXPECT_EQ(panel->getWireColor(), 2);
  EXPECT_EQ(panel->getSelectionType(), WiringPanel::kSelectedNothing);

  // Each time the screen comes up the panel fits the vehicle when it is new
  // to it: the one tile, centred.
  Event wiring(EvSetConsoleMode);
  wiring.s = "WiringMode";
  send(wiring);
  EXPECT_FLOAT_EQ(panel->getOffsetX(), -0.5f * WiringPanel::TILE_SIZE);
  EXPECT_FLOAT_EQ(panel->getOffsetY(), -0.5f * WiringPanel::TILE_SIZE);
  // Selects again because the colour change above dropped the selection; the second arrival must
  // then leave it alone, as the panel already knows this state.
  selectComponent(ids[0]);
  send(wiring);
  EXPECT_EQ(panel->getSelectionType(), WiringPanel::kSelectedOneComponent) << "coming up again clears nothing";
  Event vehicles(EvSetConsoleMode);
  vehicles.s = "VehicleMode";
  send(vehicles);
  EXPECT_EQ(panel->getSelectionType(), WiringPanel::kSelectedNothing) << "leaving clears";
  // The screen is already down at this point, so another VehicleMode event is no longer a
  // departure and the new selection survives it.
  selectComponent(ids[0]);
  send(vehicles);
  EXPECT_EQ(panel->getSelectionType(), WiringPanel::kSelectedOneComponent) << "cleared once, on leaving";

  // Up again for another vehicle: fitted to it.
  const RCPtr<WiringState> first = state;
  // The extra reference taken above keeps the first state alive, so the new one can't be allocated
  // at the same address and be taken for the state already fitted.
  const std::vector<int> other = makeState({proto("Or", "", "out")});
  component(other[0])->setPanelPosition(1000.0f, 500.0f);
  send(wiring);
  // The tile's corner is at 1000, 500, so centring it means moving the panel back by that position
  // plus half a tile on each axis.
  EXPECT_FLOAT_EQ(panel->getOffsetX(), -1000.0f - 0.5f * WiringPanel::TILE_SIZE);
  EXPECT_FLOAT_EQ(panel->getOffsetY(), -500.0f - 0.5f * WiringPanel::TILE_SIZE);
}

TEST_F(WiringScreenTest, OnlyALogicBrickShowsItsDescription) {
  build({1});
  screen();
  // Two senders that must be ignored: a brick that exists but is physical, and a name with no
  // component behind it. Both carry a description, so its absence is not the reason nothing
  // appears.
  for (const char* sender : {"Brick: Components/Physical/Radar.vmf", "NoSuchBrick"}) {
    Event event(EvComponentSelected, sender);
    event.s = "Radar\nSees";
    send(event);
    EXPECT_TRUE(hidden("HBWiringNameEditBox")) << sender;
  }
  EXPECT_EQ(pointsShown(), "");
  Event event(EvComponentSelected, kLogicBrick);
  // The text up to the first line break becomes the name, and i carries the points.
  event.s = "And\nBoth|inputs";
  event.i = 7;
  send(event);
  EXPECT_FALSE(hidden("HBWiringNameEditBox"));
  EXPECT_EQ(part<EditField>("HBWiringNameEditBox").getText(), "And");
  EXPECT_FALSE(hidden("HBWiringDescTextBox"));
  EXPECT_EQ(pointsShown(), pointsText(7));
  EXPECT_FALSE(hidden("WSNameDescPointsAndWeightLabel"));
  EXPECT_FALSE(componentInspectorShown());
  EXPECT_FALSE(wireInspectorShown());
}

TEST_F(WiringScreenTest, SeveralComponentsHideTheInspectorsAndSumTheirPointsIntoTheHiddenLabel) {
  build({1, 2});
  // The third component costs 100 and is not selected. The sum must be 5 + 7 = 12; adding up the
  // whole state would give 112.
  const std::vector<int> ids =
      makeState({proto("And", "", "out", 5), proto("Or", "", "out", 7), proto("Not", "", "out", 100)});
  screen();
  selectComponent(ids[0]);
  // Shift extends the selection instead of replacing it.
  press(ids[1], true);
  EXPECT_EQ(panel->getSelectionType(), WiringPanel::kSelectedComponents);
  EXPECT_FALSE(componentInspectorShown());
  EXPECT_FALSE(wireInspectorShown());
  EXPECT_TRUE(hidden("WSNameDescPointsAndWeightLabel"));
  EXPECT_EQ(pointsShown(), pointsText(12));
  EXPECT_EQ(panel->getDesiredSelection(), WiringPanel::kNothingPending) << "the screen confirmed the request";
}

// The component inspector.

const char* const kSevenProperties =
    "gain/f/s/1/0/10 angle/f/a/90/0/359 spread/f/g/30/0/360 on/b/c/1/0/1 tint/i/o/3/0/15 label/s/t/hi "
    "range/f/s/50/0/100";

// Rows are filled in the order of the property string. With six rows and seven editable
// properties, gain to label get a row and range is reported by class and property name.
TEST_F(WiringScreenTest, TheFirstSixEditablePropertiesFillTheRowsAndTheSeventhIsLogged) {
  build({1, 2, 3, 4, 5, 6});
  const std::vector<int> ids = makeState({proto("Radar", kSevenProperties, "seen", 25)});
  screen();
  // The capture must be open before the selection, since the line is logged while the rows are
  // being filled.
  qvtest::LogCapture log("e");
  selectComponent(ids[0]);
  EXPECT_TRUE(log.contains("WiringScreenManager::oneComponentSelected: only 6 property slots, can't fit Radar.range"));
  const std::vector<PropertySlot>& slots = screen().getSlots();
  // These are the control letters from the third field of the first six properties, so each row
  // must switch to the control its property asks for.
  const char letters[] = {'s', 'a', 'g', 'c', 'o', 't'};
  const char* names[] = {"gain", "angle", "spread", "on", "tint", "label"};
  for (size_t row = 0; row < 6; ++row) {
    EXPECT_FALSE(slots[row].isHidden()) << row;
    EXPECT_EQ(slots[row].getController(), letters[row]) << row;
    EXPECT_EQ(slots[row].nameField->getText(), names[row]);
  }
  EXPECT_EQ(slots[5].editField->getText(), "hi");
  EXPECT_EQ(slots[1].getValueString(), "90");
  EXPECT_EQ(part<EditField>("InspectorWiringNameEditField").getText(), component(ids[0])->getName());
  EXPECT_EQ(pointsShown(), pointsText(25));
  // Three announcements in a fixed order: the component by its own name, then the help topic by
  // its class, then the notice that one component is selected.
  const std::vector<Event> queued = announced();
  ASSERT_EQ(queued.size(), 3u);
  EXPECT_EQ(queued[0].type, EvWiringComponentSelectedUI);
  EXPECT_EQ(queued[0].s, component(ids[0])->getName());
  EXPECT_EQ(queued[1].type, EvHelpSelection);
  EXPECT_EQ(queued[1].sender, "Component");
  EXPECT_EQ(queued[1].s, "Radar");
  EXPECT_EQ(queued[2].type, EvWiringOneCompSelectedUI);
}

TEST_F(WiringScreenTest, FewerPropertiesHideTheOtherRowsAndActionsAndReadOnlyOnesGetNone) {
  build({1, 2, 3, 4});
  // Of the four properties only gain is editable through a row; fire and mode have the letter n
  // and status has r. Gain is third in the string yet lands in the first row, so skipped
  // properties leave no empty rows.
  const std::vector<int> ids = makeState({proto("Gate", "fire/n/n status/s/r gain/f/s/2/0/10 mode/i/n", "done")});
  screen();
  selectComponent(ids[0]);
  const std::vector<PropertySlot>& slots = screen().getSlots();
  EXPECT_FALSE(slots[0].isHidden());
  EXPECT_EQ(slots[0].nameField->getText(), "gain");
  for (size_t row = 1; row < 4; ++row) EXPECT_TRUE(slots[row].isHidden()) << row;
  EXPECT_FALSE(wireInspectorShown());
}

TEST_F(WiringScreenTest, WritingBackRenamesThroughTheUniqueNameAndRefusesOutOfRangeNumbers) {
  build({1, 2});
  const std::vector<int> ids =
      makeState({proto("Radar", "gain/f/s/1/0/10", "seen"), proto("Radar", "gain/f/s/1/0/10", "seen")});
  screen();
  selectComponent(ids[0]);
  const std::string other = component(ids[1])->getName();
  part<EditField>("InspectorWiringNameEditField").setText(other);
  // The slider's own maximum is raised so that it can hold 50 at all. The refusal checked below
  // then comes from the property's range and not from the slider.
  screen().getSlots()[0].slider->setMax(100.0f);
  screen().getSlots()[0].slider->setValue(50.0f);
  // One event writes back the name and the rows together. The refused number does not stop the
  // rename: the name changes while gain keeps its initial 1.
  majorChange("InspectorWiringNameEditField");
  const std::string stored = component(ids[0])->getName();
  EXPECT_NE(stored, other);
  EXPECT_NE(stored, "Radar") << "never the class name";
  EXPECT_EQ(part<EditField>("InspectorWiringNameEditField").getText(), stored);
  EXPECT_EQ(component(ids[0])->findProperty("gain")->getInitialValue(), "1") << "50 is out of 0 to 10";
  // 4 lies within 0 to 10, so the same path now stores it.
  screen().getSlots()[0].slider->setValue(4.0f);
  majorChange("InspectorPropertySlot1VCSlider");
  EXPECT_EQ(component(ids[0])->findProperty("gain")->getInitialValue(), "4");
}

// The wire inspector.

struct WireInspectorTest : WiringScreenTest {
  void SetUp() override {
    WiringScreenTest::SetUp();
    build({1, 2});
    // The three classes cover the cases of the wire tests: Src offers a number and a text, Dst
    // takes an action, a number and a text, and Words has nothing but texts.
    ids = makeState({proto("Src", "level/f/s/1/0/10 text/s/t/a", "hit miss"),
                     proto("Dst", "fire/n/n speed/f/s/5/0/100 label/s/t/x", "done"),
                     proto("Words", "name/s/t/a note/s/t/b", "said")});
    screen();
  }
  // Source and dest are indexes into ids, not component IDs: 0 is Src, 1 is Dst and 2 is Words.
  LogicalWire* wire(int source, int dest, int type) { return state->addWire(ids[source], ids[dest], type); }
  std::vector<int> ids;
};

TEST_F(WireInspectorTest, AnEmptyEventTakesTheSourcesFirstAndTheSelectionIsAnnounced) {
  // No source event is set here. Selecting the wire writes to it: the first event of the source,
  // hit, is stored in the wire and not merely shown.
  LogicalWire* w = wire(0, 1, LogicalWire::kSet);
  w->setDestProp("speed");
  selectWire(w);
  EXPECT_EQ(w->getSourceEvent(), "hit");
  EXPECT_EQ(items("InspectorWireEventName"), (std::vector<std::string>{"hit", "miss"}));
  EXPECT_EQ(items("InspectorWireDestPropertyName"), (std::vector<std::string>{"fire", "speed", "label"}));
  EXPECT_EQ(part<EditField>("InspectorWireSourceName").getText(), component(ids[0])->getName());
  EXPECT_EQ(part<EditField>("InspectorWireDestName").getText(), component(ids[1])->getName());
  EXPECT_TRUE(wireInspectorShown());
  EXPECT_FALSE(componentInspectorShown());
  EXPECT_TRUE(hidden("WSNameDescPointsAndWeightLabel"));
  const std::vector<Event> queued = announced();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0].type, EvWiringOneWireSelectedUI);
  EXPECT_EQ(queued[0].s, w->getName());
  EXPECT_EQ(queued[1].type, EvHelpSelection);
  EXPECT_EQ(queued[1].sender, "Wire");
  EXPECT_EQ(queued[1].s, "Src-Dst");
}

TEST_F(WireInspectorTest, ACopyWireFromOnlyTextPropertiesBecomesASetWire) {
  // The destination speed is a number and Words has only texts, so no source property can be
  // offered. With nothing to copy, selecting the wire turns it into a set wire, switches the
  // buttons over and shows the value control of speed, whose letter is s.
  LogicalWire* w = wire(2, 1, LogicalWire::kCopy);
  w->setSourceEvent("said");
  w->setDestProp("speed");
  selectWire(w);
  EXPECT_EQ(part<vcButton>("InspectorWireSourceValueButton").snappedValue(), 1.0f);
  EXPECT_EQ(part<vcButton>("InspectorWireSourcePropertyButton").snappedValue(), 0.0f);
  EXPECT_EQ(w->getWireType(), LogicalWire::kSet);
  EXPECT_TRUE(items("InspectorWireSourcePropertyName").empty());
  EXPECT_EQ(part<DropdownList>("InspectorWireSourcePropertyName").editField()->getText(), "");
  EXPECT_TRUE(hidden("InspectorWireSourcePropertyName"));
  EXPECT_EQ(screen().getSourceValueSlot().getController(), 's') << "the destination's own control";
}

TEST_F(WireInspectorTest, AnActionSaysActivatesAndHidesTheSourceWidgetsUntilTheDestinationTakesAValue) {
  LogicalWire* w = wire(0, 1, LogicalWire::kSet);
  w->setSourceEvent("hit");
  // Fire is an action and takes no value, so there is nothing to choose on the source side and
  // those widgets are hidden.
  w->setDestProp("fire");
  selectWire(w);
  EXPECT_EQ(part<Label>("InspectorWireDestEffectLabel").getText(), "activates");
  for (const char* name : {"InspectorWireSourcePropertyLabel", "InspectorWireSourceValueLabel",
                           "InspectorWireSourceSourceLabel", "InspectorWireSourceToLabel",
                           "InspectorWireSourcePropertyName", "InspectorWireSourceValueButton",
                           "InspectorWireSourcePropertyButton"}) {
    EXPECT_TRUE(hidden(name)) << name;
  }
  EXPECT_TRUE(screen().getSourceValueSlot().isHidden());

  // The destination list reads fire, speed, label, so item 1 is speed. The write-back stores it in
  // the wire and refreshes the inspector, which brings the buttons back.
  part<DropdownList>("InspectorWireDestPropertyName").selectItem(1);
  majorChange("InspectorWireDestPropertyName");
  EXPECT_EQ(w->getDestProp(), "speed");
  EXPECT_EQ(part<Label>("InspectorWireDestEffectLabel").getText(), "sets to");
  EXPECT_FALSE(hidden("InspectorWireSourceValueButton"));
  EXPECT_FALSE(hidden("InspectorWireSourcePropertyButton"));
}

TEST_F(WireInspectorTest, ASetWireToATextPropertyShowsItsValueAndThePropertyButtonMakesItACopy) {
  LogicalWire* w = wire(0, 1, LogicalWire::kSet);
  w->setSourceEvent("hit");
  w->setDestProp("label");
  w->setValue("hello");
  selectWire(w);
  EXPECT_EQ(screen().getSourceValueSlot().getController(), 't');
  EXPECT_EQ(screen().getSourceValueSlot().editField->getText(), "hello");
  // A text destination accepts the number as well as the text, so both source properties are
  // listed.
  EXPECT_EQ(items("InspectorWireSourcePropertyName"), (std::vector<std::string>{"level", "text"}));

  // Item 1 is text. It is picked before the button event because the write-back reads the list to
  // fill in the property the copy wire takes its value from.
  part<DropdownList>("InspectorWireSourcePropertyName").selectItem(1);
  part<vcButton>("InspectorWireSourcePropertyButton").setValue(1.0f);
  majorChange("InspectorWireSourcePropertyButton");
  EXPECT_EQ(w->getWireType(), LogicalWire::kCopy);
  EXPECT_EQ(w->getSourceProp(), "text");
  EXPECT_EQ(part<vcButton>("InspectorWireSourceValueButton").snappedValue(), 0.0f);
}

TEST_F(WireInspectorTest, RenamingAWireToAnothersNameStoresAFreeName) {
  LogicalWire* first = wire(0, 1, LogicalWire::kSet);
  first->setName("Alpha");
  first->setSourceEvent("hit");
  first->setDestProp("speed");
  LogicalWire* second = wire(0, 1, LogicalWire::kSet);
  second->setName("Beta");
  second->setSourceEvent("hit");
  second->setDestProp("speed");
  // Looked up again after the second wire was added, so the checks do not depend on the earlier
  // pointer staying valid as the state grows.
  first = &state->getWire(0);
  selectWire(second);
  // Alpha is taken, so the second wire gets some other free name. The edit field is then refreshed
  // with the stored name, and the first wire keeps its own.
  part<EditField>("InspectorWiringNameEditField").setText("Alpha");
  majorChange("InspectorWiringNameEditField");
  EXPECT_NE(second->getName(), "Alpha");
  EXPECT_EQ(first->getName(), "Alpha");
  EXPECT_EQ(part<EditField>("InspectorWiringNameEditField").getText(), second->getName());
}

TEST_F(WireInspectorTest, WhatIsMissingIsRefusedWithALineAndChangesNothing) {
  LogicalWire* w = wire(0, 1, LogicalWire::kSet);
  w->setSourceEvent("hit");
  w->setDestProp("speed");
  w->setName("Kept");

  // No wiring state: the slot goes while the wire is shown. The panel then
  // has no tiles, so a press selects nothing and an edit writes nothing;
  // the screen's own steps, asked all the same, refuse with a line.
  selectWire(w);
  ASSERT_TRUE(wireInspectorShown());
  holdState(nullptr);
  {
    // Called directly because with no tiles the panel has no selection to send the screen there.
    // Each step logs under its own function name, which tells the two refusals apart.
    qvtest::LogCapture log("e");
    selectWire(w);
    majorChange("InspectorWireEventName");
    screen().oneWireSelected();
    EXPECT_TRUE(log.contains("WiringScreenManager::oneWireSelected(): no wiring state")) << log.text();
    EXPECT_FALSE(wireInspectorShown());
    EXPECT_FALSE(componentInspectorShown());
    screen().updateWireAndInspectors();
    EXPECT_TRUE(log.contains("WiringScreenManager::updateWireAndInspectors(): no wiring state"));
  }
  // The same state goes back into the slot, so the checks and the parts below work on the wire as
  // it was.
  holdState(state.get());
  EXPECT_EQ(w->getName(), "Kept");
  EXPECT_EQ(w->getSourceEvent(), "hit");

  // A destination component the state no longer has.
  const int dest = w->getDestCompID();
  // Only the wire is altered, so it points at an ID the state cannot resolve. The ID is restored
  // after the check to give the next part an intact wire.
  w->setDestCompID(dest + 1000);
  {
    qvtest::LogCapture log("e");
    selectWire(w);
    EXPECT_TRUE(log.contains("WiringScreenManager::oneWireSelected(): no component with ID " +
                             std::to_string(dest + 1000)))
        << log.text();
    EXPECT_FALSE(wireInspectorShown());
  }
  w->setDestCompID(dest);

  // A destination property the component does not have.
  selectWire(w);
  ASSERT_TRUE(wireInspectorShown());
  // Renamed after the selection, while the inspector is open: the wire still says speed but the
  // component now has velocity. The update must find this before writing anything, so name and
  // destination property stay as they were.
  component(ids[1])->findProperty("speed")->setName("velocity");
  {
    qvtest::LogCapture log("e");
    majorChange("InspectorWireEventName");
    EXPECT_TRUE(log.contains("WiringScreenManager::updateWireAndInspectors(): no destination property speed"))
        << log.text();
  }
  EXPECT_EQ(w->getName(), "Kept");
  EXPECT_EQ(w->getDestProp(), "speed");
}

}  // namespace
