// The layout built-ins, called from an ICE program in a real machine, on
// the real component tree through the console's builder.
#include "IceCall.h"
#include "ScriptFolder.h"

#include "app/ShellEngineHost.h"
#include "app/StartupValues.h"
#include "consoleqv/Console.h"
#include "consoleqv/GuiLayoutBuilder.h"
#include "consoleqv/LayoutHoloBoxHost.h"
#include "consoleqv/LayoutViewHost.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/Button.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/Label.h"
#include "gui/Ornamentation.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "gui/TestRectangle.h"
#include "gui/vcButton.h"
#include "support/AssertHooks.h"
#include "support/EventKeeper.h"
#include "support/LogCapture.h"
#include "util/TraceBack.h"
#include "vm/VirtualMachine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A binding whose get functions count their calls in the probe's record.
const char kCountingBinding[] =
    "class CountingBinding extends EventBinding\n"
    "  calls as integer\n"
    "  function getSourceEventName() as string\n"
    "    calls = calls + 1\n"
    "    getSourceEventName = sourceEventName\n"
    "  end function\n"
    "  function getEventName() as string\n"
    "    calls = calls + 1\n"
    "    getEventName = eventName\n"
    "  end function\n"
    "end class\n";

// The program the tests drive. It keeps the LayoutSystemObject handed to init and wraps layout
// built-ins in short methods that fix the arguments no test varies, so some expected numbers come
// from here: commands passes the width 8000, label the green 20. The one counted binding is shared
// by pre and watch, so its call count runs on across both. The sub others gives the same name to
// all six components it asks for.
const char kProbe[] =
    "class LayoutProbe\n"
    "  s as LayoutSystemObject\n"
    "  counted as CountingBinding\n"
    "  sub init(s as LayoutSystemObject)\n"
    "    this.s = s\n"
    "    counted = new CountingBinding()\n"
    "  end sub\n"
    "  sub root(name as string)\n"
    "    call s.createRoot(name)\n"
    "  end sub\n"
    "  sub finalize()\n"
    "    call s.finalizeRoot()\n"
    "  end sub\n"
    "  function active(name as string, state as boolean) as boolean\n"
    "    active = s.setRootActiveState(name, state)\n"
    "  end function\n"
    "  sub mode(name as string)\n"
    "    call s.setRegionMode(name)\n"
    "  end sub\n"
    "  sub pushRegion()\n"
    "    call s.pushScreenRegion()\n"
    "  end sub\n"
    "  sub popRegion()\n"
    "    call s.popScreenRegion()\n"
    "  end sub\n"
    "  sub pushT()\n"
    "    call s.pushTranslation()\n"
    "  end sub\n"
    "  sub popT()\n"
    "    call s.popTranslation()\n"
    "  end sub\n"
    "  sub identity()\n"
    "    call s.loadIdentityTranslation()\n"
    "  end sub\n"
    "  sub move(x as integer, z as integer)\n"
    "    call s.translate(x, z)\n"
    "  end sub\n"
    "  sub rect(name as string, x as integer, z as integer, w as integer, h as integer)\n"
    "    call s.createTestRectangle(name, x, z, w, h)\n"
    "  end sub\n"
    "  sub commands(name as string, h as integer, btn as integer)\n"
    "    call s.createCommandConsole(name, 0, 0, 8000, h, 300, btn, 80, 20)\n"
    "  end sub\n"
    "  sub label(name as string, red as integer)\n"
    "    call s.createLabel(name, 0, 0, 1000, 300, \"Hi\", 5, red, 20, 30)\n"
    "  end sub\n"
    "  sub states(name as string, textures as string)\n"
    "    call s.createVCButton(name, 0, 0, 500, 500, false, 0, 2, 0, 1, textures, 255, 255, 255)\n"
    "  end sub\n"
    "  sub item(menu as string, key as string, text as string)\n"
    "    call s.addRadioMenuItem(menu, key, text)\n"
    "  end sub\n"
    "  sub orn(name as string)\n"
    "    call s.createOrnamentation(name, 0, 0, 1000, 1000)\n"
    "  end sub\n"
    "  sub ornRect(name as string, texture as string)\n"
    "    call s.addRectToOrnamentation(name, 0, 32, 64, 160, 1, 2, 3, 4, texture, 0.0, 0.0)\n"
    "  end sub\n"
    "  sub ornLine(name as string)\n"
    "    call s.addLineToOrnamentation(name, 0, 0, 10, 10, 2.0, 1, 2, 3)\n"
    "  end sub\n"
    "  sub field(name as string)\n"
    "    call s.createEditField(name, 0, 0, 1000, 300, 20, \"\", true, true)\n"
    "  end sub\n"
    "  sub holo(name as string, kind as integer)\n"
    "    call s.createHolobox(name, 0, 0, 1000, 1000, kind)\n"
    "  end sub\n"
    "  sub slot(name as string, x as integer, z as integer)\n"
    "    call s.createVehicleSlot(name, x, z)\n"
    "  end sub\n"
    "  sub others(name as string)\n"
    "    call s.createWiringPanel(name, 0, 0, 100, 100)\n"
    "    call s.createVehiclePreview(name, 0, 0, 2)\n"
    "    call s.createVehiclePIP(name, 0, 0, 100, 100)\n"
    "    call s.createComponentPIP(name, \"panel\", 0, 0, 100, 100)\n"
    "    call s.createWiringPIP(name, \"preview\", 0, 0, 301, 201, 1.0)\n"
    "    call s.createScenarioPIP(name, 0, 0, 100, 100)\n"
    "  end sub\n"
    "  function binding(eventName as string, s as string) as EventBinding\n"
    "    eb as EventBinding\n"
    "    eb = new EventBinding()\n"
    "    call eb.setSourceEventName(\"MouseDownLeft\")\n"
    "    call eb.setEventName(eventName)\n"
    "    call eb.setTargetName(\"target\")\n"
    "    call eb.setSData(s)\n"
    "    call eb.setIData(7)\n"
    "    call eb.setFData(2.5)\n"
    "    binding = eb\n"
    "  end function\n"
    "  function pre(name as string) as boolean\n"
    "    call counted.setSourceEventName(\"MouseDownLeft\")\n"
    "    call counted.setEventName(\"DoSetText\")\n"
    "    pre = s.bindPreEvent(name, counted)\n"
    "  end function\n"
    "  function calls() as integer\n"
    "    calls = counted.calls\n"
    "  end function\n"
    "  function post(name as string, eventName as string) as boolean\n"
    "    post = s.bindPostEvent(name, binding(eventName, \"\"))\n"
    "  end function\n"
    "  sub watch(name as string)\n"
    "    call s.bindWatchEvent(name, \"MajorChange\", counted)\n"
    "  end sub\n"
    "  sub modeEvent(modeName as string, text as string)\n"
    "    call s.bindModeEvent(modeName, binding(\"DoSetText\", text))\n"
    "  end sub\n"
    "  sub consoleMode(modeName as string)\n"
    "    call s.setConsoleMode(modeName)\n"
    "  end sub\n"
    "  sub disable(name as string)\n"
    "    call s.setDisabledState(name)\n"
    "  end sub\n"
    "  function help(name as string, text as string) as boolean\n"
    "    help = s.bindHelp(name, text)\n"
    "  end function\n"
    "end class\n";

// Notes what the trace stack holds while a component is made.
std::string sTraceSeen;

// Gives each test an empty component tree, event dispatcher and layout builder, and a machine of
// its own with the probe loaded. The first three are shared by the whole process, so they are
// reset both before and after a test; otherwise a root named "R" would still be taken when the
// next test creates it.
class LayoutBuiltins : public ::testing::Test {
protected:
  void SetUp() override {
    registerDebugFlags();
    ShellEngineHost::install();
    EventDispatcher::reset();
    ComponentTree::resetInstance();
    GuiLayoutBuilder::instance().reset();
    GuiLayoutBuilder::install();
    // Tests start with no holo box host and no view host, and install their own where they need
    // one. TearDown puts the earlier pointers back, because a host installed by a test is a local
    // object that ends with the test body.
    mSavedHoloBoxes = LayoutHoloBoxHost::install(nullptr);
    mSavedViews = LayoutViewHost::install(nullptr);
    // The probe has a field of class CountingBinding, so that class is compiled first.
    ASSERT_FALSE(folder.compile("Include/CountingBinding.ice", kCountingBinding).empty());
    const std::string probe = folder.compile("Scenarios/LayoutProbe.ice", kProbe);
    ASSERT_FALSE(probe.empty());
    ASSERT_TRUE(vm->loadVMF(probe, true, "LayoutSystemObject"));
  }
  void TearDown() override {
    LayoutViewHost::install(mSavedViews);
    LayoutHoloBoxHost::install(mSavedHoloBoxes);
    GuiLayoutBuilder::instance().reset();
    Console::destroyInstance();
    ComponentTree::resetInstance();
    EventDispatcher::reset();
  }

  // The arguments must fit the pushArgument overloads: int for an ICE integer or boolean, float,
  // or const char* for a string. A std::string has to be passed through c_str(). Each call also
  // checks that the built-in left the machine's stack empty.
  template <class... Args>
  void run(const std::string& method, Args... args) {
    qvtest::callSub(vm.get(), method, args...);
  }
  template <class T, class... Args>
  T call(const std::string& method, Args... args) {
    return qvtest::callMain<T>(vm.get(), method, args...);
  }
  static GuiLayoutBuilder& builder() { return GuiLayoutBuilder::instance(); }
  static ComponentTree* tree() { return ComponentTree::getInstance(); }
  // Gives null when the tree has no component of that name; several tests rely on this to show
  // that nothing was added.
  static ConsoleComponent* find(const char* name) { return tree()->findComponent(name); }
  // A root with the mode "Main" current.
  void mainMode() {
    run("root", "R");
    run("mode", "Main");
  }
  // The assertion returns from this helper only: a missing component is recorded as a failure, but
  // the calling test goes on. The height of y stays 0 because the layout moves in x and z alone.
  static void expectAt(const ConsoleComponent* component, float x, float z, float width, float height) {
    ASSERT_NE(component, nullptr);
    EXPECT_FLOAT_EQ(component->getPosition().point().x, x);
    EXPECT_FLOAT_EQ(component->getPosition().point().y, 0.0f);
    EXPECT_FLOAT_EQ(component->getPosition().point().z, z);
    EXPECT_FLOAT_EQ(component->getWidth(), width);
    EXPECT_FLOAT_EQ(component->getHeight(), height);
  }

  qvtest::ScriptFolder folder;
  qvtest::TestMachine vm;
  qvtest::AssertRecorder asserts;
  LayoutHoloBoxHost* mSavedHoloBoxes = nullptr;
  LayoutViewHost* mSavedViews = nullptr;
};

}  // namespace

TEST_F(LayoutBuiltins, ARootNameTakenIsRefusedAndTheCursorStaysOnTheCurrentRoot) {
  qvtest::LogCapture log;
  run("root", "A");
  run("move", 5, 5);
  run("root", "B");
  run("move", 5, 5);
  run("root", "A");
  EXPECT_EQ(log.lines().at(0), "SystemLayout::internalCreateRoot(): Root with name A already exists!");
  EXPECT_EQ(asserts.count(), 1u);  // the break-in
  EXPECT_EQ(builder().currentRegion().get(), tree()->regionWithName("B"));
  // The cursor stood at 5, 5 before the refused call, yet zero is expected: the refusal leaves B
  // as the current region but still starts the translation again at the origin.
  const math::Point at = builder().translation();
  EXPECT_EQ(at.x + at.y + at.z, 0.0f);
}

// Each row gives a step and the state expected after it, carried over from the row before. Two
// moves by 100, 50 add up to 200, 100; a push saves that without changing it; a move by 10, 10
// gives 210, 110; the pop brings 200, 100 back. The last three rows show that identity clears only
// the current translation and not the saved one.
TEST_F(LayoutBuiltins, TranslationsAddUpAndTheStackRestoresThem) {
  struct Step {
    const char* method;
    int x, z;
    float wantX, wantZ;
    // How many translations are saved after the step.
    size_t depth;
  };
  const Step steps[] = {
      {"move", 100, 50, 100, 50, 0},      {"move", 100, 50, 200, 100, 0}, {"pushT", 0, 0, 200, 100, 1},
      {"move", 10, 10, 210, 110, 1},      {"popT", 0, 0, 200, 100, 0},    {"pushT", 0, 0, 200, 100, 1},
      {"identity", 0, 0, 0, 0, 1},        {"popT", 0, 0, 200, 100, 0},
  };
  run("root", "R");
  for (const Step& step : steps) {
    // Only move takes arguments; the zeros in the other rows are fillers and are not passed.
    if (std::string(step.method) == "move") {
      run("move", step.x, step.z);
    } else {
      run(step.method);
    }
    EXPECT_FLOAT_EQ(builder().translation().x, step.wantX) << step.method;
    EXPECT_FLOAT_EQ(builder().translation().y, 0.0f) << step.method;
    EXPECT_FLOAT_EQ(builder().translation().z, step.wantZ) << step.method;
    EXPECT_EQ(builder().translationStackSize(), step.depth) << step.method;
  }
  EXPECT_EQ(asserts.count(), 0u);
}

TEST_F(LayoutBuiltins, ModesAreChosenWithoutRegardToCaseAndSubRegionsAreReachedAgain) {
  mainMode();
  run("mode", "MAIN");
  ScreenRegion* region = tree()->regionWithName("R");
  // "MAIN" found the mode made as "Main" and did not add a second one.
  ASSERT_EQ(region->getModes().size(), 1u);
  RCPtr<RegionMode> main = builder().currentMode();
  run("pushRegion");
  EXPECT_FALSE(builder().currentMode());
  // Holding a counted pointer keeps the region alive until the later comparison, so an equal
  // address there really means the same object and not a new one in reused memory.
  const RCPtr<ScreenRegion> first = builder().currentRegion();
  // The sub region is named after the mode that was current at the push: "Main" followed by
  // "SubScreenRegion".
  EXPECT_EQ(first->getName(), "MainSubScreenRegion");
  // Adds a mode to the sub region, so that the second push comes to a region that already has one.
  run("mode", "Inner");
  run("popRegion");
  // The pop restores the mode together with the region, so the layout can go on in "Main" without
  // naming it again.
  EXPECT_EQ(builder().currentMode().get(), main.get());
  run("pushRegion");
  EXPECT_EQ(builder().currentRegion().get(), first.get());
  EXPECT_FALSE(builder().currentMode());  // though the region has a mode
  run("popRegion");
  EXPECT_EQ(builder().currentMode().get(), main.get());
  // "Inner" went to the sub region; the root still has "Main" alone.
  EXPECT_EQ(tree()->regionWithName("R")->getModes().size(), 1u);
  EXPECT_EQ(asserts.count(), 0u);
}

TEST_F(LayoutBuiltins, RefusedStepsAreReportedAndLeaveTheCursorAlone) {
  struct Case {
    const char* method;
    const char* condition;  // the assertion, or "" for the error line
  };
  // These steps run before any root exists. The strings are the text of the asserted expressions,
  // so rewording an assertion in the layout code means changing them here too.
  const Case cases[] = {
      {"mode", "!!currentRegion"},
      {"pushRegion", "!!currentRegion"},
      {"popRegion", "!!currentRegion"},
      {"popT", "!translationStack.empty()"},
  };
  for (const Case& one : cases) {
    // The recorder gathers assertions over the whole test; without clearing, an earlier step could
    // satisfy the check of a later one, as "!!currentRegion" is expected three times.
    asserts.clear();
    if (std::string(one.method) == "mode") {
      run("mode", "M");
    } else {
      run(one.method);
    }
    EXPECT_TRUE(asserts.fired(one.condition)) << one.method;
    EXPECT_FALSE(builder().currentRegion()) << one.method;
    EXPECT_EQ(builder().translationStackSize(), 0u);
  }
  // A pop without a push, and a push without a mode.
  run("root", "R");
  asserts.clear();
  run("popRegion");
  EXPECT_TRUE(asserts.fired("screenRegionStack.size() > 0"));
  EXPECT_EQ(builder().currentRegion().get(), tree()->regionWithName("R"));
  qvtest::LogCapture log;
  run("pushRegion");
  // With a root but no mode, the push answers with an error line, and neither the current region
  // nor the region stack changes.
  EXPECT_EQ(log.text(), "SystemLayout::sys_pushScreenRegion(): no current mode; call setRegionMode first.\n");
  EXPECT_EQ(builder().currentRegion().get(), tree()->regionWithName("R"));
  EXPECT_EQ(builder().regionStackSize(), 0u);
  // A component without a mode is reported and dropped.
  asserts.clear();
  run("rect", "lost", 0, 0, 10, 10);
  EXPECT_TRUE(asserts.fired("!!currentMode"));
  EXPECT_EQ(find("lost"), nullptr);
}

TEST_F(LayoutBuiltins, SetRootActiveStateAnswersWhetherTheRootExists) {
  run("root", "R");
  qvtest::LogCapture log;
  // The state travels as an integer, so 0 asks for the root to be made inactive.
  EXPECT_TRUE(call<bool>("active", "R", 0));
  // Starts as true so that the false read below can only come from getRootActiveState.
  bool active = true;
  ASSERT_TRUE(tree()->getRootActiveState("R", active));
  EXPECT_FALSE(active);
  EXPECT_EQ(log.text(), "");
  // An unknown root gives false and an error line, whereas the successful call above logged
  // nothing.
  EXPECT_FALSE(call<bool>("active", "x", 1));
  EXPECT_EQ(log.text(), "SystemLayout::sys_setRootActiveState(): Couldn't find root with name x.\n");
}

TEST_F(LayoutBuiltins, FinalizeRootMakesTheRootOpaqueAndEndsTheCursor) {
  mainMode();
  run("rect", "r", 0, 0, 10, 10);
  // Made fully transparent first, so that the alpha of 1 checked after finalize must have been set
  // by it.
  find("r")->setAlpha(0.0f);
  tree()->setActiveMode("Main");
  run("finalize");
  EXPECT_FLOAT_EQ(find("r")->getAlpha(), 1.0f);
  EXPECT_FALSE(builder().currentRegion());
}

TEST_F(LayoutBuiltins, ComponentsArePlacedAtTheTranslation) {
  mainMode();
  run("move", 1000, 500);
  run("rect", "r", 10, 20, 30, 40);
  // The position is the translation plus the component's own offset: 1000 + 10 and 500 + 20. The
  // size is taken as given.
  expectAt(find("r"), 1010, 520, 30, 40);
  EXPECT_NE(dynamic_cast<TestRectangle*>(find("r")), nullptr);
  ASSERT_EQ(builder().currentMode()->getComponents().size(), 1u);
  // Back to the origin, so that the console's numbers below depend on its own arguments only.
  run("identity");
  run("commands", "c", 3000, 200);
  ConsoleComponent* console = find("c");
  EXPECT_NE(dynamic_cast<CommandConsole*>(console), nullptr);
  // The component covers just the strip of the button height at the far end of the area: with a
  // height of 3000 and a button height of 200 it starts at z 3000 - 200 = 2800 and is 200 high.
  expectAt(console, 0, 2800, 8000, 200);
}

TEST_F(LayoutBuiltins, ColoursTakeTheirArgumentsModulo256) {
  mainMode();
  run("label", "l", 300);
  auto* label = dynamic_cast<Label*>(find("l"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getText(), "Hi");
  // 300 modulo 256 is 44; the green value 20 is below 256 and stays as it is.
  EXPECT_EQ(label->getTextColor().getRed(), 44u);
  EXPECT_EQ(label->getTextColor().getGreen(), 20u);
}

TEST_F(LayoutBuiltins, MultiStateButtonsTakeOneTexturePerStateOrAreLeftOut) {
  mainMode();
  // The probe passes the range 0 to 2, which is three states, so the comma-separated list must
  // hold exactly three names.
  run("states", "three", "a.tga,b.tga,c.tga");
  auto* button = dynamic_cast<vcButton*>(find("three"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getMin(), 0);
  EXPECT_EQ(button->getMax(), 2);
  qvtest::LogCapture log;
  // Two names for three states: the button is reported and not created, which the null lookup
  // below confirms.
  run("states", "two", "a.tga,b.tga");
  EXPECT_EQ(log.text(), "Sorry, one of your vcButtons has either too many or too few textures specified.\n");
  EXPECT_EQ(find("two"), nullptr);
  run("rect", "after", 0, 0, 1, 1);  // the layout goes on
  EXPECT_NE(find("after"), nullptr);
}

TEST_F(LayoutBuiltins, RadioMenuItemsAndDisablingAreDeliveredBeforeTheBuiltInReturns) {
  mainMode();
  // Empties the queue before the keeper exists, so that the single event it is expected to hold
  // can only be the one sent for the menu item.
  while (EventDispatcher::processQueue()) {
  }
  qvtest::EventKeeper keeper;
  run("item", "menu", "k", "Item");
  ASSERT_EQ(keeper.events.size(), 1u);
  EXPECT_EQ(keeper.events[0].type, EvDoAddItem);
  EXPECT_EQ(keeper.events[0].target, "menu");
  // The key and the text travel in one string, joined by an equals sign.
  EXPECT_EQ(keeper.events[0].s, "k=Item");
  // Nothing is left waiting although this test has not run the queue since the call, so the
  // built-in delivered the event itself.
  EXPECT_FALSE(EventDispatcher::hasEvents());
  keeper.events.clear();
  EventDispatcher::removeHandler(&keeper);
  run("rect", "r", 0, 0, 10, 10);
  tree()->setActiveMode("Main");
  ASSERT_TRUE(find("r")->isEnabled());
  // The queue is not run between this call and the check: the component must already be disabled
  // when the built-in returns.
  run("disable", "r");
  EXPECT_FALSE(find("r")->isEnabled());
}

TEST_F(LayoutBuiltins, OrnamentationsTakeLinesAndRectanglesOnlyByTheirOwnName) {
  mainMode();
  run("orn", "o");
  run("rect", "notOrn", 0, 0, 1, 1);
  run("ornRect", "o", "");
  run("ornLine", "o");
  auto* orn = dynamic_cast<Ornamentation*>(find("o"));
  ASSERT_NE(orn, nullptr);
  ASSERT_EQ(orn->getRects().size(), 1u);
  // An empty texture name gives a rectangle without a texture, not an error.
  EXPECT_EQ(orn->getRects()[0].texture, nullptr);
  // The probe passes 0, 32, 64 and 160 as the rectangle's numbers; x1 is the third of them.
  EXPECT_FLOAT_EQ(orn->getRects()[0].x1, 64.0f);
  EXPECT_EQ(orn->getLines().size(), 1u);
  EXPECT_EQ(asserts.count(), 0u);
  // A component of another type and a name that does not exist are treated alike: each of the two
  // calls raises the same assertion, hence a count of 2 for each name.
  for (const char* wrong : {"notOrn", "missing"}) {
    asserts.clear();
    run("ornRect", wrong, "");
    run("ornLine", wrong);
    EXPECT_EQ(asserts.count(), 2u) << wrong;
    EXPECT_TRUE(asserts.fired("orn")) << wrong;
  }
  // The refused calls have not reached the real ornamentation either.
  EXPECT_EQ(orn->getRects().size(), 1u);
}

TEST_F(LayoutBuiltins, TheFieldBeingBuiltIsNamedOnTheTraceStack) {
  run("root", "R");  // no mode: adding the field raises an assertion
  // An assertion raised while the field is made prints the trace stack.
  qvtest::LogCapture log;
  ErrorLog::SuspendFunc saved = ErrorLog::getSuspendFunction();
  // The hook captures nothing, so it hands its text over through the file-level sTraceSeen. It
  // runs at the moment of the assertion, while the built-in is still at work and its entry is
  // still on the trace stack.
  ErrorLog::setSuspendFunction([](const char*, int, const std::string&) {
    std::ostringstream out;
    TraceBack::printStack(out);
    sTraceSeen = out.str();
  });
  sTraceSeen.clear();
  run("field", "f");
  // Restored before the checks, with no early return in between, so that the hook cannot stay in
  // place for later tests.
  ErrorLog::setSuspendFunction(saved);
  EXPECT_NE(sTraceSeen.find("createEditField(f)"), std::string::npos) << sTraceSeen;
  // The built-in has taken its entry off again: the trace stack is empty once the call is over.
  EXPECT_EQ(TraceBack::innermost(), nullptr);
}

TEST_F(LayoutBuiltins, ComponentBindingsReadTheBindingOnlyForAComponentThatExists) {
  mainMode();
  run("rect", "r", 0, 0, 10, 10);
  qvtest::LogCapture log("ewi");
  EXPECT_FALSE(call<bool>("pre", "x"));
  EXPECT_EQ(log.text(), "SystemLayout::sys_bindPreEvent(): Source component x not found!\n");
  // The source component is looked up first; when it is missing, neither get function of the
  // binding is called.
  EXPECT_EQ(call<int>("calls"), 0);
  EXPECT_TRUE(call<bool>("pre", "r"));
  // One successful binding reads the source event name and the event name once each, which makes
  // two calls.
  EXPECT_EQ(call<int>("calls"), 2);
  log.clear();
  // An unknown event name is logged, but the answer is still true: it tells whether the component
  // exists, not whether the event does. This method uses a fresh EventBinding, so the count does
  // not move.
  EXPECT_TRUE(call<bool>("post", "r", "NoSuchEvent"));
  EXPECT_EQ(log.text(), "SystemLayout::bindEvent(): There is no event named NoSuchEvent\n");
  log.clear();
  // Unlike bindPreEvent, a watch on a missing component logs nothing; the count staying at 2 shows
  // that the binding was not read.
  run("watch", "x");
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(call<int>("calls"), 2);
  run("watch", "r");
  // The watch on an existing component reads both names again: 2 + 2 = 4.
  EXPECT_EQ(call<int>("calls"), 4);
}

TEST_F(LayoutBuiltins, ModeEventsAreQueuedAfterTheModeSwitchInBindingOrder) {
  Console::getInstance();
  mainMode();
  run("rect", "r", 0, 0, 10, 10);
  run("modeEvent", "Main", "first");
  run("modeEvent", "Main", "second");
  ASSERT_TRUE(Console::exists());
  ASSERT_NE(Console::getInstance()->modeEvents("Main"), nullptr);
  EXPECT_EQ(Console::getInstance()->modeEvents("Main")->size(), 2u);
  // Leaves "Main" and runs the queue dry before the keeper exists, so the later switch to "Main"
  // is a real change and older events do not appear among the texts.
  tree()->setActiveMode("Other");
  while (EventDispatcher::processQueue()) {
  }
  qvtest::EventKeeper keeper;
  // The texts of the DoSetText events delivered so far.
  auto texts = [&keeper] {
    std::vector<std::string> seen;
    for (const Event& event : keeper.events) {
      // Other events that a mode switch may bring are passed over; only the texts set by the
      // bindings count.
      if (event.type == EvDoSetText) seen.push_back(event.s);
    }
    return seen;
  };
  // The events were bound under "Main", and "main" does not bring them out: the case matters here,
  // although setRegionMode ignores it.
  run("consoleMode", "main");
  while (EventDispatcher::processQueue()) {
  }
  EXPECT_TRUE(texts().empty());
  run("consoleMode", "Main");
  EXPECT_TRUE(tree()->isModeActive("Main"));
  EXPECT_TRUE(texts().empty());  // queued, not delivered
  while (EventDispatcher::processQueue()) {
  }
  EXPECT_EQ(texts(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(LayoutBuiltins, HelpIsSetOnAComponentThatExists) {
  mainMode();
  run("rect", "r", 0, 0, 10, 10);
  qvtest::LogCapture log;
  EXPECT_TRUE(call<bool>("help", "r", "Some help"));
  EXPECT_EQ(find("r")->getQuickHelp(), "Some help");
  // A missing component is answered with false alone, without the error line that bindPreEvent
  // writes.
  EXPECT_FALSE(call<bool>("help", "x", "Some help"));
  EXPECT_EQ(log.text(), "");
}

TEST_F(LayoutBuiltins, HoloBoxesAskTheirCreatorForTheKindOfTheirMode) {
  mainMode();
  // Stands in for the creator: it notes each kind asked for, returns a plain rectangle as the box
  // and counts how often a box is populated.
  struct HoloBoxes : LayoutHoloBoxHost {
    ConsoleComponent* createHolobox(LayoutHost::HoloBoxKind kind) override {
      asked.push_back(kind);
      return new TestRectangle;
    }
    void populateHolobox(ConsoleComponent&) override { ++populated; }
    std::vector<LayoutHost::HoloBoxKind> asked;
    int populated = 0;
  } holoBoxes;
  LayoutHoloBoxHost::install(&holoBoxes);
  qvtest::LogCapture log;
  // The temporary string behind c_str() lives until the end of the full expression, so the name
  // stays valid for the whole call.
  for (int mode : {1, 2, 3, 0}) run("holo", ("h" + std::to_string(mode)).c_str(), mode);
  using Kind = LayoutHost::HoloBoxKind;
  // Modes 1, 2 and 3 ask for the logical, physical and vehicle kind. Mode 0 is outside the range:
  // it logs a line, raises the one assertion and then falls back to the vehicle kind.
  EXPECT_EQ(holoBoxes.asked, (std::vector<Kind>{Kind::Logical, Kind::Physical, Kind::Vehicle, Kind::Vehicle}));
  EXPECT_EQ(log.lines().at(0), "SystemLayout::sys_createHolobox(): Invalid holobox mode 0, must be 1, 2 or 3.");
  EXPECT_EQ(asserts.count(), 1u);
  // Each box is populated once, the one from the fallback included.
  EXPECT_EQ(holoBoxes.populated, 4);
  EXPECT_NE(find("h0"), nullptr);
}

TEST_F(LayoutBuiltins, VehicleSlotsTakeTeamAndSlotFromTheirName) {
  mainMode();
  struct Asked {
    std::string type;
    int team, slot;
  };
  struct Slots : LayoutHoloBoxHost {
    ConsoleComponent* createVehicleSlot(const std::string& type, int team, int slot) override {
      asked.push_back({type, team, slot});
      return new TestRectangle;
    }
    std::vector<Asked> asked;
  } slots;
  LayoutHoloBoxHost::install(&slots);
  std::vector<Asked>& asked = slots.asked;
  qvtest::LogCapture log;
  run("slot", "Player_Slot_2_3", 1000, 2000);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].type, "Player");
  EXPECT_EQ(asked[0].team, 2);
  EXPECT_EQ(asked[0].slot, 3);
  // The slot lies 270 to the left of the x it was given, 1000 - 270 = 730, while z is kept. Its
  // size is 900 by 340, since the script passes none.
  expectAt(find("Player_Slot_2_3"), 730, 2000, 900, 340);
  // The team and the slot are their token's leading digits, 0 when none.
  const struct {
    const char* name;
    int team, slot;
  } readings[] = {
      {"Player_Slot_2_x", 2, 0},
      {"Player_Slot_12b_7", 12, 7},
      {"Player_Slot_99999999999_1", INT32_MAX, 1},
  };
  // So "x" reads as 0 and "12b" as 12, while 99999999999 is too large for a 32-bit integer and
  // stops at INT32_MAX instead of wrapping.
  for (const auto& reading : readings) {
    asked.clear();
    run("slot", reading.name, 0, 0);
    ASSERT_EQ(asked.size(), 1u) << reading.name;
    EXPECT_EQ(asked[0].team, reading.team) << reading.name;
    EXPECT_EQ(asked[0].slot, reading.slot) << reading.name;
  }
  asked.clear();
  // The name must split into four parts at its underscores; these have three and five.
  for (const char* wrong : {"Player_Slot_2", "Player_Slot_2_3_4"}) {
    log.clear();
    run("slot", wrong, 0, 0);
    EXPECT_EQ(log.text(), std::string("SystemLayout::sys_createVehicleSlot(): Vehicle slot '") + wrong +
                              "' must be of form \"<type>_Slot_<team>_<slot>\".  Slot couldn't be created.\n");
    EXPECT_EQ(find(wrong), nullptr);
  }
  // The creator was not asked for either name, so the form is checked before anything is made.
  EXPECT_TRUE(asked.empty());
}

TEST_F(LayoutBuiltins, RowsWhoseCreatorIsEmptySaySoAndAddNothing) {
  mainMode();
  qvtest::LogCapture log;
  run("holo", "h", 1);
  run("slot", "Player_Slot_1_1", 0, 0);
  // Adds six lines to the two from above, in the order in which the probe makes its calls.
  run("others", "o");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "SystemLayout::sys_createHolobox(): holo box components are not available",
                             "SystemLayout::sys_createVehicleSlot(): vehicle slot components are not available",
                             "SystemLayout::sys_createWiringPanel(): wiring panel components are not available",
                             "SystemLayout::sys_createVehiclePreview(): vehicle preview components are not available",
                             "SystemLayout::sys_createVehiclePIP(): vehicle picture-in-picture components are not "
                             "available",
                             "SystemLayout::sys_createComponentPIP(): component picture-in-picture components are not "
                             "available",
                             "SystemLayout::sys_createWiringPIP(): wiring picture-in-picture components are not "
                             "available",
                             "SystemLayout::sys_createScenarioPIP(): scenario picture-in-picture components are not "
                             "available",
                         }));
  EXPECT_TRUE(builder().currentMode()->getComponents().empty());
  // A row that makes nothing must still take its arguments off the stack and leave the current
  // mode usable.
  run("rect", "after", 0, 0, 1, 1);
  EXPECT_NE(find("after"), nullptr);
}

TEST_F(LayoutBuiltins, AWiringPictureIsPlacedAtTheCentreOfItsArea) {
  mainMode();
  struct Views : LayoutViewHost {
    // Only the wiring picture has a creator here, so the component found as "w" must be that one,
    // although the probe asks for six under the same name.
    ConsoleComponent* createWiringPIP(const std::string&, float) override { return new TestRectangle; }
  } views;
  LayoutViewHost::install(&views);
  run("others", "w");
  // The area is 301 by 201 at the origin. Its centre is taken in whole numbers, 301 / 2 = 150 and
  // 201 / 2 = 100, and the size itself stays unhalved.
  expectAt(find("w"), 150, 100, 301, 201);
}
