#ifndef QV_TESTS_CONSTRUCTION_CONSTRUCTIONFIXTURE_H
#define QV_TESTS_CONSTRUCTION_CONSTRUCTIONFIXTURE_H

#include "GuiFixture.h"
#include "assets/AssetTree.h"
#include "ScriptFolder.h"
#include "cobwrite/CobWriter.h"
#include "cobwrite/ModelSource.h"
#include "construction/ConstructionMatchHost.h"
#include "construction/DragCursor.h"
#include "construction/PhysCompBrick.h"
#include "event/Event.h"
#include "event/EventTypes.h"
#include "graphics/StructureBank.h"
#include "gui/ComponentTree.h"
#include "gui/DragHelper.h"
#include "support/LogCapture.h"
#include "support/TargaFiles.h"
#include "util/RCPtr.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"
#include "wiring/ComponentProxy.h"
#include "wiring/MatchFacts.h"
#include "wiring/WiringState.h"
#include "world/PhysicsData.h"

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qvtest {

// Match setup as construction sees it (the match facts and construction's
// own host): a real wiring state of the test's
// own as the current vehicle (or none), the classes the scenario forbids,
// and every authorization question and filled component event recorded.
class RecordingConstructionHost : public MatchFacts, public ConstructionMatchHost {
public:
  // Each install returns the host that was there before, which the destructor puts back in reverse
  // order. The two saved pointers are declared last, so the other members already exist when this
  // object is made known.
  RecordingConstructionHost() : mSavedFacts(MatchFacts::install(this)), mSaved(ConstructionMatchHost::install(this)) {}
  ~RecordingConstructionHost() override {
    ConstructionMatchHost::install(mSaved);
    MatchFacts::install(mSavedFacts);
  }
  // Both getters hand out the same WiringState, seen through two of its bases, or null when the
  // test has set current to false to mean no vehicle.
  CSSWiringState* getCurrentCSSWS() override { return current ? state.get() : nullptr; }
  WSMWiringState* getCurrentWSMWS() override { return current ? state.get() : nullptr; }
  // The name is recorded before the answer is worked out, so refused classes show up in asked too,
  // and repeated questions are kept in order. With forbidden empty, every class is allowed.
  bool isComponentAuthorized(const std::string& className, VirtualMachine*) override {
    asked.push_back(className);
    return forbidden.count(className) == 0;
  }
  // Sets only the type, s and i of the caller's event. The copy is recorded last, so filled holds
  // the finished event.
  void fillComponentEvent(Event& event, const ComponentProxy& component, bool added) override {
    event.type = added ? component.getAddedEventType() : component.getRemovedEventType();
    event.s = component.getClassName();
    event.i = component.getPointCost();
    filled.push_back(event);
  }

  RCPtr<WiringState> state{new WiringState};
  bool current = true;
  std::set<std::string> forbidden;
  std::vector<std::string> asked;
  std::vector<Event> filled;

private:
  // The hosts found at construction, not owned, kept only to be put back.
  MatchFacts* mSavedFacts;
  ConstructionMatchHost* mSaved;
};

// The fixture classes, compiled into the test's own game folder:
//   Vehicles/Chassis46      a chassis with a 4 by 6 attach-point grid
//   Comp21                  a physical component, 2 by 1 cells, weight 250, cost 7
//   NegCost                 the same model, "getPointCost" -3
//   NoModel                 only "getWeight" (no component base)
//   Bare                    only "getModelName" (no component base)
//   Vehicles/Race/Fast/VFast, Vehicles/Plain, Vehicles/Blank, Vehicles/Forbidding
//                           vehicles on Chassis46 listing their components
// and the models "models/chassis46.cob", "models/comp21.cob",
// "models/flatchassis.cob" (a chassis of no length).
// Base is the test's GL side: the recording table (GuiTest) or a real window.
template <class Base>
struct ConstructionFixture : Base {
  static constexpr const char* kChassisModel = "models/chassis46.cob";
  static constexpr const char* kComponentModel = "models/comp21.cob";

  void SetUp() override {
    Base::SetUp();
    // A skipped base leaves folder null, and TearDown uses that to tell that nothing was written
    // or compiled.
    if (this->IsSkipped()) return;
    folder = std::make_unique<ScriptFolder>();
    fileTargaOfColour("textures/hull.tga", 8, 8, {60, 60, 60});
    fileTargaOfColour("textures/block.tga", 8, 8, {255, 0, 0});
    // The bank then makes PhysicsData objects, which the dynamic_cast in useFixtureChassis depends
    // on. It has to be set before a model is loaded.
    StructureBank::setPhysicsFactory([] { return std::make_unique<PhysicsData>(); });
    ::mkdir((folder->path() + "/models").c_str(), 0700);
    // The footprint of 0.2 by 0.3 at 0.05 a cell gives the 4 by 6 grid.
    writeModel("models/chassis46.model", kChassisModel,
               "group Chassis46 {\n mesh hull {\n  box 0.1 0.15 0.05\n  at 0 0 0.05\n  texture hull.tga\n }\n"
               " footprint 0.2 0.3 0 0 0.1\n}\nphysics {\n origin 0 0 0\n mass 1\n}\n");
    // A footprint of 0.1 by 0.05 at the same cell size gives 2 by 1 cells.
    writeModel("models/comp21.model", kComponentModel,
               "group Comp21 {\n mesh block {\n  box 0.05 0.025 0.02\n  at 0 0 0.02\n  texture block.tga\n }\n"
               " footprint 0.1 0.05 0 0 0\n}\nphysics {\n origin 0 0 0\n mass 1\n}\n");
    // The box has 0 as its first size, and there is no footprint and no physics block, so this
    // model is for tests of degenerate sizes.
    writeModel("models/flatchassis.model", "models/flatchassis.cob",
               "group Flat {\n mesh side {\n  box 0 0.1 0.05\n  texture hull.tga\n }\n}\n");
    // Comes after the writes, so that the sweep meets all three model files.
    AssetTree::getInstance()->sweepDirectory("models");
    compileClasses();
  }
  void TearDown() override {
    // These four are shared by the whole process and are emptied even when the test was skipped,
    // before the class code goes.
    PhysCompBrick::releaseDragFunctor();
    DragCursor::getInstance()->clear();
    DragHelper::getInstance()->reset();
    ComponentTree::resetInstance();
    // Without a folder nothing below was set up, so only the base is left to close.
    if (!folder) return Base::TearDown();
    for (const char* name : {"Chassis46", "Comp21", "NegCost", "NoModel", "Bare", "VFast", "Plain", "Blank",
                             "Forbidding"}) {
      // Code is kept by class name alone, and each test compiles the same names in a new folder;
      // erased code cannot be handed to the next test. Classes that a test did not load are passed
      // over.
      if (VmCodeManager::getInstance().getCode(name)) VmCodeManager::getInstance().erase(name);
    }
    folder.reset();
    StructureBank::setPhysicsFactory(nullptr);
    Base::TearDown();
  }

  // Turns model text into a binary .cob in the test's folder. The ASSERT leaves only this helper,
  // so SetUp carries on after a failure, with the test already marked as failed.
  void writeModel(const std::string& sourceName, const std::string& gameName, const std::string& text) {
    ModelSource source;
    std::string error;
    std::vector<uint8_t> bytes;
    std::string anim;
    CobWriter writer;
    // The write is skipped when parsing fails, so error tells of the step that went wrong.
    ASSERT_TRUE(source.parse(text, error) && writer.write(source, bytes, anim, error)) << sourceName << ": " << error;
    // An ofstream creates no directories, so SetUp makes "models" before the first call.
    std::ofstream out(folder->path() + "/" + gameName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // The body goes in as it is and must end with a line break, or "end class" would join its last
  // line.
  static std::string component(const std::string& name, const std::string& body) {
    return "class " + name + " extends PhysicalComponent\n" + body + "end class\n";
  }
  // The name goes into both the class line and the description. The extra text follows the same
  // line break rule as a component's body and may be empty.
  static std::string vehicle(const std::string& name, const std::string& extra) {
    return "class " + name +
           "\n  private system as VehicleSystemObject\n  private sub init(s as VehicleSystemObject)\n"
           "    system = s\n  end sub\n  public function getChassisName() as string\n"
           "    getChassisName = \"Chassis46\"\n  end function\n  public function getDescription() as string\n"
           "    getDescription = \"A vehicle called " + name + "\"\n  end function\n" + extra + "end class\n";
  }
  // The list is put between script quotes unescaped, so it must not contain a quote; names are
  // separated by spaces.
  static std::string specify(const std::string& list) {
    return "  public function specifyComponents() as string\n    specifyComponents = \"" + list +
           "\"\n  end function\n";
  }
  void compileClasses() {
    folder->compile("Vehicles/Chassis46.ice",
                    "class Chassis46 extends Chassis\n  function getModelName() as string\n"
                    "    getModelName = \"models/chassis46.cob\"\n  end function\n"
                    "  function getTextureName() as string\n    getTextureName = \"textures/chassis46.tga\"\n"
                    "  end function\n  function getDescription() as string\n    getDescription = \"Test chassis\"\n"
                    "  end function\nend class\n");
    const std::string model = "  function getModelName() as string\n    getModelName = \"models/comp21.cob\"\n"
                              "  end function\n";
    // The one component that answers all the catalogue queries itself, with values that differ
    // from each other (250, 7, 4) so that a mix-up between them shows.
    folder->compile("Components/Physical/Comp21.ice",
                    component("Comp21", model +
                                            "  function getWeight() as integer\n    getWeight = 250\n  end function\n"
                                            "  function getPointCost() as integer\n    getPointCost = 7\n"
                                            "  end function\n  function getPriority() as integer\n"
                                            "    getPriority = 4\n  end function\n"
                                            "  function getDescription() as string\n"
                                            "    getDescription = \"A two-cell block\"\n  end function\n"
                                            "  function getTextureName() as string\n"
                                            "    getTextureName = \"textures/comp21.tga\"\n  end function\n"
                                            "  function getEventNames() as string\n"
                                            "    getEventNames = \"fired hit\"\n  end function\n"));
    folder->compile("Components/Physical/NegCost.ice",
                    component("NegCost", model + "  function getPointCost() as integer\n    getPointCost = -3\n"
                                                 "  end function\n"));
    // NoModel and Bare have no base class, so they declare the init themselves; the physical bin
    // lists only classes whose init takes this system object.
    const std::string kInit = "  private sub init(s as PhysicalComponentSystemObject)\n  end sub\n";
    // Without the component base, whose methods answer for every query.
    folder->compile("Components/Physical/NoModel.ice",
                    "class NoModel\n" + kInit + "  function getWeight() as integer\n    getWeight = 10\n  end function\nend class\n");
    folder->compile("Components/Physical/Bare.ice", "class Bare\n" + kInit + model + "end class\n");
    // The folders Race/Fast are part of the path only; the class itself is VFast, which is also
    // the name TearDown erases.
    folder->compile("Vehicles/Race/Fast/VFast.ice", vehicle("VFast", specify("Comp21 NegCost")));
    folder->compile("Vehicles/Plain.ice", vehicle("Plain", ""));
    // The list is three spaces: not an empty string, yet it names no component. Plain differs in
    // having no such function at all.
    folder->compile("Vehicles/Blank.ice", vehicle("Blank", specify("   ")));
    folder->compile("Vehicles/Forbidding.ice", vehicle("Forbidding", specify("Comp21 Bare NegCost")));
  }

  // The current vehicle on the fixture chassis: its grids and model.
  void useFixtureChassis() {
    // The cast gives null when the model is not found or the physics factory is another one. The
    // ASSERT then leaves before the state is touched, so grids and model name are set together or
    // not at all.
    const PhysicsData* physics =
        dynamic_cast<const PhysicsData*>(StructureBank::getInstance()->getPhysicsData(kChassisModel));
    ASSERT_NE(physics, nullptr);
    host.state->setGridList(physics->getAPGridList());
    host.state->setChassisModel(kChassisModel);
  }

  std::unique_ptr<ScriptFolder> folder;
  // As a member, it is installed before SetUp runs and removed only after TearDown, so both run
  // with this host in place.
  RecordingConstructionHost host;
  LogCapture log;
};

using ConstructionTest = ConstructionFixture<GuiTest>;

}  // namespace qvtest

#endif
