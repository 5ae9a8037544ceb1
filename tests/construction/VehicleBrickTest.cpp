/*
 * Checks the bricks that stand for whole vehicles and bare chassis: what they read from their
 * class path, when they are authorized, and how they answer clicks and drags. The class loaded
 * from the path supplies the names, the chassis and the component list that authorization then
 * puts to the host one by one. For events the fixture places a brick in the console's tree, since
 * a drag's draw functor finds its brick there by name. Clicks are announced at once through the
 * dispatcher, while drags go through the helper and the cursor.
 */
#include "ConstructionFixture.h"

#include "construction/ChassisBrick.h"
#include "construction/VehicleBrick.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "support/TargaFiles.h"

namespace {

// The category is the first folder below the top one, so Race/Fast gives "Race". The top folder is
// compared without case; a different one is logged, yet its subfolder is still used. The result is
// true in all these cases, so it does not tell them apart.
TEST(VehicleBrickCategory, IsTheFolderBelowVehicles) {
  struct Case {
    const char* path;
    const char* category;
    bool reported;
  };
  const Case cases[] = {
      {"Vehicles/HoverL.vmf", "", false},
      {"Vehicles/Race/Fast/VFast.vmf", "Race", false},
      {"vehicles/Race/x.vmf", "Race", false},
      {"Other/x.vmf", "", true},
      {"Other/Cat/x.vmf", "Cat", true},
      {"x.vmf", "", true},
  };
  for (const Case& c : cases) {
    qvtest::LogCapture log;
    // A non-empty start value shows that a path without a category overwrites the string with ""
    // and does not leave it alone.
    std::string category = "old";
    EXPECT_TRUE(VehicleBrick::categorize(c.path, category));
    EXPECT_EQ(category, c.category) << c.path;
    EXPECT_EQ(log.contains("Identifier(\"Vehicles\") == dirs[0]"), c.reported) << c.path << ": " << log.text();
  }
}

struct VehicleBrickTest : qvtest::ConstructionTest {
  void SetUp() override {
    qvtest::ConstructionTest::SetUp();
    // Gives the chassis a tile image to load, which the drawing test needs for its textured tile.
    qvtest::fileTargaOfColour("textures/chassis46.tga", 8, 8, {200, 40, 40});
    ComponentTree::resetInstance();
    ComponentTree::getInstance()->createRoot("Console", true);
    mode = ComponentTree::getInstance()->regionWithName("Console")->getOrCreateMode("Main").get();
    queuedEvents();
  }
  RCPtr<VehicleBrick> add(VehicleBrick* brick) {
    brick->setSize(400.0f, 300.0f);
    brick->setAlpha(1.0f);
    // The mode must keep its own reference here: the temporary RCPtr ends with this statement, and
    // without another holder the brick would be deleted before the return wraps it again.
    mode->addComponent(RCPtr<ConsoleComponent>(brick));
    return RCPtr<VehicleBrick>(brick);
  }
  RegionMode* mode = nullptr;
};

TEST_F(VehicleBrickTest, ReadsItsVehicleAndChassis) {
  RCPtr<VehicleBrick> brick(new VehicleBrick("Vehicles/Race/Fast/VFast.vmf"));
  ASSERT_TRUE(brick->hasProxy());
  EXPECT_EQ(brick->getKind(), HoloBrick::Kind::Vehicle);
  EXPECT_EQ(brick->getName(), "Brick: Vehicles/Race/Fast/VFast.vmf");
  EXPECT_EQ(brick->getClassName(), "VFast");
  EXPECT_EQ(brick->getDescription(), "A vehicle called VFast");
  EXPECT_EQ(brick->getChassisModelName(), kChassisModel);
  EXPECT_EQ(brick->getChassisClassName(), "Chassis46");
  EXPECT_EQ(brick->getCategory(), "Race");
  RCPtr<VehicleBrick> chassis(new ChassisBrick("Vehicles/Chassis46.vmf"));
  ASSERT_TRUE(chassis->hasProxy());
  EXPECT_EQ(chassis->getKind(), HoloBrick::Kind::Chassis);
  EXPECT_EQ(chassis->getChassisModelName(), kChassisModel);
  EXPECT_EQ(chassis->getCategory(), "");
}

TEST_F(VehicleBrickTest, IsAuthorizedWhenItsChassisAndItsListedComponentsAre) {
  struct Case {
    const char* path;
    std::set<std::string> forbidden;
    bool authorized;
    std::vector<std::string> asked;
  };
  // The chassis is asked about first, then the listed components in order. A refused chassis ends
  // the questions: the last case asks for Chassis46 alone although the same vehicle also lists
  // Comp21 and Bare. Plain and Blank lead to no component question.
  const std::vector<Case> cases = {
      {"Vehicles/Plain.vmf", {}, true, {"Chassis46"}},
      {"Vehicles/Blank.vmf", {}, true, {"Chassis46"}},
      {"Vehicles/Race/Fast/VFast.vmf", {}, true, {"Chassis46", "Comp21", "NegCost"}},
      {"Vehicles/Forbidding.vmf", {"Bare"}, false, {"Chassis46", "Comp21", "Bare"}},
      {"Vehicles/Forbidding.vmf", {"Chassis46"}, false, {"Chassis46"}},
  };
  for (const Case& c : cases) {
    RCPtr<VehicleBrick> brick(new VehicleBrick(c.path));
    host.forbidden = c.forbidden;
    // Cleared after construction, so that the list holds just what isAuthorized() asks.
    host.asked.clear();
    EXPECT_EQ(brick->isAuthorized(), c.authorized) << c.path;
    EXPECT_EQ(host.asked, c.asked) << c.path;
  }
  RCPtr<VehicleBrick> chassis(new ChassisBrick("Vehicles/Chassis46.vmf"));
  host.forbidden = {"Chassis46"};
  EXPECT_FALSE(chassis->isAuthorized());
  host.forbidden.clear();
  EXPECT_TRUE(chassis->isAuthorized());
}

TEST_F(VehicleBrickTest, ABrickWhoseClassDidNotLoadIsNotAuthorized) {
  RCPtr<VehicleBrick> brick(new VehicleBrick("Vehicles/Missing.vmf"));
  EXPECT_FALSE(brick->hasProxy());
  host.asked.clear();
  // Without a proxy there is no chassis to ask about, so the answer is no and the host is not
  // consulted.
  EXPECT_FALSE(brick->isAuthorized());
  EXPECT_TRUE(host.asked.empty());
}

TEST_F(VehicleBrickTest, AClickAnnouncesTheVehicleOnly) {
  RCPtr<VehicleBrick> brick = add(new VehicleBrick("Vehicles/Plain.vmf"));
  qvtest::EventCollector atOnce;
  EventDispatcher::addHandler(&atOnce, EventDispatcher::kPriorityScreens);
  // The target differs from the brick's name in case and must still match.
  EXPECT_TRUE(brick->handleComponentEvent(Event(EvMouseClickLeft, "", "brick: vehicles/plain.vmf")));
  // The collector lives on the stack, so it has to be unregistered before the test returns.
  EventDispatcher::removeHandler(&atOnce);
  ASSERT_EQ(atOnce.events.size(), 1u);
  EXPECT_EQ(atOnce.events[0].type, EvMajorChange);
  EXPECT_EQ(atOnce.events[0].sender, brick->getName());
  // Class name and description travel in one string, separated by a newline.
  EXPECT_EQ(atOnce.events[0].s, "Plain\nA vehicle called Plain");
  // An empty queue shows that the announcement was dispatched directly and not posted for later.
  EXPECT_TRUE(queuedEvents().empty());
  for (int32_t type : {EvMouseDownLeft, EvMouseDownRight, EvMouseClickRight, EvMouseDragRightStart,
                       EvMouseDragRightComplete}) {
    EXPECT_FALSE(brick->handleComponentEvent(Event(type, "", brick->getName()))) << type;
  }
  EXPECT_FALSE(brick->handleComponentEvent(Event(EvMouseClickLeft, "", "Brick: other")));
  EXPECT_FALSE(brick->isHighlighted());
}

TEST_F(VehicleBrickTest, ADragDrawsTheTileCentredOnThePointerWithoutOutline) {
  RCPtr<VehicleBrick> brick = add(new VehicleBrick("Vehicles/Plain.vmf"));
  // Selection is what brings the outline, so the brick is selected to show that the drag leaves it
  // out.
  brick->setSelected(true);
  gl.clear();
  brick->drawSelf();
  ASSERT_NE(brick->getTileTexture(), nullptr);
  EXPECT_EQ(gl.draws().size(), 1u);  // the outline's strip
  EXPECT_EQ(gl.count("glBegin"), 1); // the tile
  // The drag as the helper starts it.
  Event press(EvMouseDownLeft, "", "", 100, 100);
  DragHelper::getInstance()->handleEvent(press);
  Event move(EvMouseMove, "", "", 130, 100);
  DragHelper::getInstance()->handleEvent(move);
  queuedEvents();
  EXPECT_TRUE(brick->handleComponentEvent(Event(EvMouseDragLeftStart, "", brick->getName())));
  EXPECT_EQ(DragHelper::getInstance()->getDragInitiator(), brick->getName());
  EXPECT_EQ(DragHelper::getInstance()->getDragStartEvent().s, "Vehicles/Plain.vmf");
  RCPtr<DrawCursorFunctor> functor = DragCursor::getInstance()->getFunctor();
  ASSERT_TRUE(functor);
  gl.clear();
  functor->draw(4000.0f, 3000.0f);
  EXPECT_TRUE(gl.draws().empty());
  EXPECT_EQ(gl.count("glBegin"), 1);
  ASSERT_EQ(gl.matrices().size(), 1u);
  // Elements 12 and 14 hold the x and z translation. The tile is 400 by 300, so its corner goes to
  // 4000 - 200 = 3800 and 3000 - 150 = 2850.
  EXPECT_FLOAT_EQ(gl.matrices()[0].m[12], 3800.0f);
  EXPECT_FLOAT_EQ(gl.matrices()[0].m[14], 2850.0f);
  // The drag drawing must leave the selection as it was, even though it drew no outline.
  EXPECT_TRUE(brick->isSelected());
  // The end of the drag at the brick clears the cursor.
  EXPECT_TRUE(brick->handleComponentEvent(Event(EvMouseDragLeftComplete, "", brick->getName())));
  EXPECT_FALSE(DragCursor::getInstance()->getFunctor());
}

TEST_F(VehicleBrickTest, AFunctorForANameWithoutBrickIsReported) {
  // The brick is looked up when the functor is built. A name that finds none is logged there, and
  // draw() must then do nothing.
  VehicleBrickDrawCursorFunctor functor("Brick: Vehicles/Nowhere.vmf");
  EXPECT_TRUE(log.contains("VehicleBrickDrawCursorFunctor: condition failed: vb\n")) << log.text();
  gl.clear();
  functor.draw(100.0f, 100.0f);
  EXPECT_TRUE(gl.draws().empty());
}

}  // namespace
