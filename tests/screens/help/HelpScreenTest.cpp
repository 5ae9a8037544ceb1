/*
 * Checks how the help screen picks a topic, reads its page and fills its widgets, and that the
 * help pages in the source tree keep the expected form. The Help fixture builds the widgets in a
 * component tree and writes small pages into the test's game folder; its tests then drive the
 * manager, mostly by handing it events directly. Their bodies run in a child process that first
 * files the text folder, so a page meant for the topic list has to be written before that. The
 * last test uses neither widgets nor manager and reads the pages and the texture list as plain
 * text.
 */
#include "TutorialFixture.h"

#include "FakeShellHost.h"
#include "assets/PackedFile.h"
#include "screens/help/HelpScreenManager.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/Texture.h"
#include "gui/Button.h"
#include "gui/DropdownList.h"
#include "gui/TextBoxUI.h"
#include "gui/vcButton.h"
#include "support/AssertHooks.h"
#include "support/ChildProcess.h"
#include "support/TestHome.h"
#include "util/MessageCatalogue.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
#include "world/GameMode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace {

// The welcome page as the text box keeps it: it reads a line feed and the
// carriage return after it as one line end.
const char* const kWelcomeShown = "Hello\n\n\nWorld\r";

// The help root of the shipped layout, in a tree of its own, with pages
// written into the test's game folder, and the game mode a test sets.
struct Help : qvtest::TutorialTest {
  void SetUp() override {
    TutorialTest::SetUp();
    // The manager is a singleton that builds its topic list once, so one left by an earlier test
    // is dropped before this test's pages and widgets are made.
    HelpScreenManager::destroyInstance();
    // A page is a title line, an icon name, a graphic name and then the text. The four pages
    // differ in form: welcome has a blank line and no final line end, vehicle has CR LF ends and
    // spaces after a name, and short stops after two lines, so it is listed but cannot be loaded.
    files.write("text/welcome.qvh", "Welcome\nwelcome_icon.tga\nwelcome_graphic.tga\nHello\n\nWorld");
    files.write("text/login.qvh", "Login\nlogin_icon.tga\nlogin_graphic.tga\nLog in here.\n");
    files.write("text/vehicle.qvh", "Vehicle\r\nvehicle_icon.tga  \r\nvehicle_graphic.tga\r\nPick one.\r\n");
    files.write("text/short.qvh", "Short\nshort_icon.tga\n");
    files.write("text/english.txt", qvtest::readFile(qvtest::sourceDir() + "/data/text/english.txt"));
    // The hook reads the member at each call, so a test changes the mode just by assigning
    // gameMode. It holds this, which is why TearDown() clears it.
    mShell.onGameMode = [this] { return gameMode; };
    tree->createRoot(HelpScreenManager::kRootName, true);
    // Help starts closed. The tests count on this, because the same toggle event opens and closes
    // it.
    tree->setRootActiveState(HelpScreenManager::kRootName, false);
    RegionMode& help = modeOf(HelpScreenManager::kRootName, "Help");
    list = add(help, new DropdownList(4000, 3000, 300, 300, 40, 10), "HelpLayoutComponentName");
    icon = add(help, new vcButton(false, 0, 0, 0, 1), "HelpLayoutIcon");
    add(help, new Button("Close", 0, Color(255, 255, 255), Color(255, 255, 255), Color(255, 255, 255)),
        "HelpLayoutCloseButton");
    add(help, new Button("Next", 0, Color(255, 255, 255), Color(255, 255, 255), Color(255, 255, 255)),
        "HelpLayoutNextPageButton");
    text = add(help, new TextBoxUI(6000, 2000, 60, 20, "", false, true), "HelpLayoutTextField");
    // Has to follow add(), which places every component with the same measures. The next-page test
    // depends on this size: the login page fits into it, forty spaced lines do not.
    text->setSize(7000, 4000);
    graphic = add(help, new vcButton(false, 0, 0, 0, 1), "HelpLayoutGraphic");
    manager = HelpScreenManager::getInstance();
  }
  void TearDown() override {
    HelpScreenManager::destroyInstance();
    mShell.onGameMode = nullptr;
    TutorialTest::TearDown();
  }
  template <class T>
  T* add(RegionMode& mode, T* component, const std::string& name) {
    // Widgets are found by this name, and an event names its widget by it as the sender.
    component->setName(name);
    return place(mode, component, 1000, 1000, 1000, 1000);
  }
  // Calls the manager directly, so handler priorities play no part. For a toggle, s is the topic
  // and sender the topic to fall back on; for a change in the list, sender is the widget's name.
  // For a key press, i is the key code.
  void send(int type, const std::string& sender = std::string(), const std::string& s = std::string(), int i = 0) {
    Event e(type);
    e.sender = sender;
    e.s = s;
    e.i = i;
    manager->handleEvent(e);
  }
  // Runs the body in a process of its own whose asset tree files the
  // test's "text" folder, as the game's tree files its text archive.
  static void inChild(const std::function<void()>& body) {
    // A check that fails in the child is recorded only there, so it is turned into exit status 1
    // for the parent to see. A failed ASSERT leaves only body(), and HasFailure() is still asked
    // afterwards.
    qvtest::ChildResult child = qvtest::runInChild([&] {
      AssetTree::getInstance()->sweepDirectory("text");
      body();
      return testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_TRUE(child.exited) << child.err;
    EXPECT_EQ(child.status, 0) << child.out << child.err;
  }
  // Gives an empty string while the icon has no texture, so a check made then fails with a message
  // instead of following a null pointer.
  std::string iconName() const { return icon->stateTexture(0) ? icon->stateTexture(0)->getFileName() : ""; }
  bool open() const {
    bool active = false;
    tree->getRootActiveState(HelpScreenManager::kRootName, active);
    return active;
  }

  int gameMode = GameMode::kInConsole;
  HelpScreenManager* manager = nullptr;
  DropdownList* list = nullptr;
  vcButton* icon = nullptr;
  vcButton* graphic = nullptr;
  TextBoxUI* text = nullptr;

private:
  qvtest::FakeShellHost mShell;
};

}  // namespace

TEST_F(Help, TopicsAreListedOnceAndPagesReadEveryTime) {
  inChild([&] {
    manager->findComponents();
    // Four .qvh files give four rows, in the order login, short, vehicle, welcome; english.txt in
    // the same folder gives none.
    ASSERT_EQ(list->itemCount(), 4);
    EXPECT_EQ(list->itemKey(0), "login");
    EXPECT_EQ(list->itemText(3), "Welcome");
    EXPECT_EQ(list->itemKey(3), "welcome");
    EXPECT_EQ(list->itemText(2), "Vehicle") << "titles are trimmed of CR LF";

    PackedFile page("text/welcome.qvh");
    char buffer[HelpScreenManager::kLineBuffer];
    // Passes over the title, icon and graphic lines, because readPageText() goes on from where the
    // file stands.
    for (int skipped = 0; skipped < 3; ++skipped) page.getline(buffer, sizeof buffer);
    // This is the text before the box takes it in. Of the LF CR LF LF after Hello the box reads
    // the first two as one line end, which leaves the three in kWelcomeShown. The last CR follows
    // no line feed and stays.
    EXPECT_EQ(HelpScreenManager::readPageText(page), "Hello\n\r\n\nWorld\r");
    ASSERT_TRUE(manager->loadHelpPage("Welcome"));
    EXPECT_EQ(text->getText(), kWelcomeShown);
    EXPECT_EQ(iconName(), "textures/welcome_icon.tga");
    EXPECT_EQ(graphic->stateTexture(0)->getFileName(), "textures/welcome_graphic.tga");
    EXPECT_EQ(list->selectedKey(), "welcome");

    // Topics are matched without regard to case, while the list reports its own key, in lower
    // case.
    ASSERT_TRUE(manager->loadHelpPage("VEHICLE"));
    EXPECT_EQ(iconName(), "textures/vehicle_icon.tga");
    EXPECT_EQ(text->getText(), "Pick one.\n");
    EXPECT_EQ(list->selectedKey(), "vehicle");

    // Both files are written after the list was built. The new vehicle text still shows, since its
    // row leads to the file, but extra has a file and no row and is refused.
    files.write("text/vehicle.qvh", "Vehicle\nv2.tga\ng2.tga\nChanged.\n");
    files.write("text/extra.qvh", "Extra\ne.tga\ne.tga\nNew.\n");
    manager->findComponents();
    EXPECT_EQ(list->itemCount(), 4) << "the list is built once";
    ASSERT_TRUE(manager->loadHelpPage("vehicle"));
    EXPECT_EQ(text->getText(), "Changed.\n") << "a page is read from its file each time";
    EXPECT_FALSE(manager->loadHelpPage("extra")) << "a topic not in the list opens no file";

    // Loading welcome first puts a known text in the box, so the refused page can be seen to leave
    // it alone.
    ASSERT_TRUE(manager->loadHelpPage("welcome"));
    EXPECT_FALSE(manager->loadHelpPage("short"));
    EXPECT_EQ(iconName(), "textures/short_icon.tga") << "the icon changes before the page is refused";
    EXPECT_EQ(text->getText(), kWelcomeShown);
  });
}

TEST_F(Help, ToggleAndEscapeOpenAndCloseInConsoleModeOnly) {
  inChild([&] {
    // Switched on first, so that the checks below can see help turn it off and on again.
    machine->setOn(true);
    gameMode = 2;
    send(EvHelpToggle, "NavHelp");
    EXPECT_FALSE(open()) << "outside console mode";
    gameMode = GameMode::kInConsole;
    send(EvKeyPress, "", "", HelpScreenManager::kEscape);
    EXPECT_FALSE(open()) << "Escape while closed";

    send(EvHelpToggle, "NavHelp");
    EXPECT_TRUE(open());
    EXPECT_EQ(iconName(), "textures/welcome_icon.tga") << "the start topic";
    EXPECT_FALSE(machine->isOn()) << "the tutorial is off while help is open";
    send(EvKeyPress, "", "", HelpScreenManager::kEscape);
    EXPECT_FALSE(open());
    EXPECT_TRUE(machine->isOn()) << "and back on afterwards";

    // The opposite case: the tutorial is already off when help opens, so closing has nothing to
    // undo. Switching it on meanwhile shows the difference, since a close that wrote back the old
    // state would turn it off.
    machine->setOn(false);
    send(EvHelpToggle, "VehicleButton", "Vehicle");
    EXPECT_TRUE(open());
    // The name is kept as it was sent, capital included, though the list key is vehicle.
    EXPECT_EQ(manager->getHelpName(), "Vehicle");
    EXPECT_EQ(manager->getHelpSender(), "VehicleButton");
    EXPECT_EQ(iconName(), "textures/vehicle_icon.tga");
    machine->setOn(true);
    send(EvHelpToggle, "NavHelp");
    EXPECT_FALSE(open());
    EXPECT_TRUE(machine->isOn()) << "it was off when help opened: left as it is";
  });
}

// Escape through the dispatcher as the game orders it: the help key
// handler before the tree, the manager after it.
TEST_F(Help, EscapeClosesHelpAlsoWhileAHelpWidgetHasTheFocus) {
  inChild([&] {
    EventDispatcher::addHandler(manager, EventDispatcher::kPriorityScreens);
    EventDispatcher::addHandler(&manager->escapeKey(), EventDispatcher::kPriorityInput);
    auto escape = [] {
      Event key(EvKeyPress);
      key.i = HelpScreenManager::kEscape;
      // The event is a local object, so it is processed at once and not queued. deliverAll() then
      // delivers what handling it has queued.
      EventDispatcher::processSingleEvent(&key);
      deliverAll();
    };
    const std::function<void()> focusings[] = {
        [&] { text->takeFocus(); },  // as a page turn leaves it
        [&] {
          list->takeFocus();
          list->openList();
        },
    };
    for (const auto& focus : focusings) {
      // Each round finds help closed, first by SetUp() and then by the Escape of the round before,
      // so this toggle opens it.
      send(EvHelpToggle, "NavHelp");
      ASSERT_TRUE(open());
      focus();
      deliverAll();
      // If nothing had the focus, the checks after Escape would hold without showing anything.
      ASSERT_NE(tree->focusedComponent(), nullptr);
      escape();
      EXPECT_FALSE(open());
      EXPECT_FALSE(text->hasFocus());
      EXPECT_FALSE(list->hasFocus());
    }
    // Help closed: a widget of another root keeps its focus and the key.
    tree->createRoot("Other", true);
    auto* field = add(modeOf("Other", "Main"), new TextBoxUI(6000, 2000, 60, 20, "", true, true), "OtherField");
    tree->setActiveMode("Main");
    field->takeFocus();
    deliverAll();
    escape();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(open());
    // The dispatcher was given plain pointers to the manager and its key handler, so both are
    // taken out while the manager still exists.
    EventDispatcher::removeHandler(&manager->escapeKey());
    EventDispatcher::removeHandler(manager);
  });
}

TEST_F(Help, FailuresFallBackAndSayWhatIsMissing) {
  inChild([&] {
    // The topic is tried first, then the sender. The topic nothing has no row and short lacks its
    // third line, so both fail and the message names them in that order.
    send(EvHelpToggle, "short", "nothing");
    EXPECT_EQ(text->getText(), "Couldn't even find the help for nothing or short -- are you sure Quintaver is installed "
                               "properly?\n");
    // Help is open although no page was found, so this toggle closes it. Without it the next one
    // would close help and load no page.
    send(EvHelpToggle);
    send(EvHelpToggle, "login", "short");
    EXPECT_EQ(iconName(), "textures/login_icon.tga") << "the sender's topic is the fallback";
    // Emptied and loaded again, so the wording checked next does not rest on messages loaded
    // earlier.
    MessageCatalogue::process().clear();
    ASSERT_TRUE(XMsg::loadMessages());
    // A choice in the list arrives as a change with the list's name as sender, matched without
    // regard to case, and the topic in s.
    send(EvMajorChange, "helplayoutcomponentname", "gone");
    EXPECT_EQ(text->getText(), "No help page for 'gone'.\n");
    send(EvMajorChange, "HelpLayoutComponentName", "Welcome");
    EXPECT_EQ(text->getText(), kWelcomeShown);
  });
}

TEST_F(Help, SelectionsFollowTheirContext) {
  inChild([&] {
    struct Step {
      const char* sender;
      const char* s;
      const char* name;  // the topic after the step
    };
    // The steps share one manager, so their order matters: a screen's event sets the context for
    // the selections after it. The topic vehicle is ignored after tutorialscenariomode, so
    // scenario stays; it is taken after vehiclemode and ignored again after optionsquit.
    const Step steps[] = {
        {"Login", "login", "login"},
        {"ScenarioMode", "scenariomode", "scenariomode"},  // the screen on show, and the context
        {"TutorialScenarioMode", "tutorialscenariomode", "tutorialscenariomode"},
        {"Scenario", "scenario", "scenario"},
        {"Vehicle", "vehicle", "scenario"},  // not this screen's
        {"VehicleMode", "vehiclemode", "vehiclemode"},
        {"Vehicle", "vehicle", "vehicle"},
        // Back on the Scenarios screen its own page comes back, whatever
        // the screen visited before.
        {"ScenarioMode", "scenariomode", "scenariomode"},
        {"OptionsQuit", "optionsquit", "optionsquit"},
        {"Vehicle", "vehicle", "optionsquit"},
        {"BattleScenarioMode", "battlescenariomode", "battlescenariomode"},
        {"WiringMode", "wiringmode", "wiringmode"},
    };
    for (const Step& step : steps) {
      send(EvHelpSelection, step.sender, step.s);
      // Only the name is compared. Of these topics the fixture has pages for login and vehicle
      // alone, so the name has to follow the selection even where no page can be loaded.
      EXPECT_EQ(manager->getHelpName(), step.name) << step.sender;
    }
  });
}

TEST_F(Help, WithoutTheRootTheAssertionIsReportedAndTheToggleGoesOn) {
  inChild([&] {
    qvtest::AssertRecorder asserts;
    // This replaces the tree built in SetUp(), so the tree and the widget pointers read by the
    // checks below are set anew.
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Other", true);
    // The widgets keep their names but stand under another root. They can still be found and
    // filled, while the look-up of the help root fails and raises the assertion.
    RegionMode& other = modeOf("Other", "Help");
    list = add(other, new DropdownList(4000, 3000, 300, 300, 40, 10), "HelpLayoutComponentName");
    icon = add(other, new vcButton(false, 0, 0, 0, 1), "HelpLayoutIcon");
    add(other, new Button("Close", 0, Color(), Color(), Color()), "HelpLayoutCloseButton");
    add(other, new Button("Next", 0, Color(), Color(), Color()), "HelpLayoutNextPageButton");
    text = add(other, new TextBoxUI(6000, 2000, 60, 20, "", false, true), "HelpLayoutTextField");
    add(other, new vcButton(false, 0, 0, 0, 1), "HelpLayoutGraphic");
    machine->setOn(true);
    send(EvHelpToggle, "NavHelp");
    EXPECT_TRUE(asserts.fired("foundLayout"));
    EXPECT_EQ(iconName(), "textures/welcome_icon.tga");
    EXPECT_FALSE(machine->isOn());
  });
}

// Next page is on only for a page longer than the box shows.
TEST_F(Help, NextPageIsOffOnAOnePageTopic) {
  std::string longText;
  // Each round adds a line and a blank one, 80 lines in all, which is more than the box shows at
  // once.
  for (int line = 0; line < 40; ++line) longText += "Line " + std::to_string(line) + "\n\n";
  files.write("text/long.qvh", "Long\nlong_icon.tga\nlong_graphic.tga\n" + longText);
  inChild([&] {
    manager->findComponents();
    auto* next = dynamic_cast<Button*>(tree->findComponent("HelpLayoutNextPageButton"));
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(manager->loadHelpPage("login"));
    EXPECT_FALSE(next->isEnabled());
    ASSERT_TRUE(manager->loadHelpPage("long"));
    EXPECT_TRUE(next->isEnabled());
    // A short page after the long one shows that the button is also switched off again, not just
    // left off from the start.
    ASSERT_TRUE(manager->loadHelpPage("welcome"));
    EXPECT_FALSE(next->isEnabled());
  });
}

TEST_F(Help, EveryShippedPageLoadsAndEveryOfferedTopicHasOne) {
  const char* const offered[] = {"welcome", "login", "optionsquit", "scenariomode", "battlescenariomode",
                                 "racescenariomode", "sportsscenariomode", "miscscenariomode",
                                 "tutorialscenariomode", "vehiclemode", "componentmode", "wiringmode",
                                 "scenario", "vehicle", "component", "wire", "compileerror"};
  for (const char* topic : offered) {
    const std::string name = std::string("text/") + topic + ".qvh";
    const std::string page = qvtest::readFile(qvtest::sourceDir() + "/data/" + name);
    EXPECT_FALSE(page.empty()) << name;
    // The shipped pages replace the fixture's welcome, login and vehicle. Its short page stays, so
    // the list holds it beside the 17 topics offered.
    files.write(name, page);
  }
  inChild([&] {
    manager->findComponents();
    for (int row = 0; row < list->itemCount(); ++row) {
      const std::string topic = list->itemKey(row);
      if (topic == "short") continue;  // the fixture's page of two lines
      EXPECT_TRUE(manager->loadHelpPage(topic)) << topic;
      // A title that only repeats the key in other capitals fails, such as WiringMode for
      // wiringmode.
      EXPECT_NE(compareStringsNoCase(list->itemText(row), topic), 0) << "a title in the player's words: " << topic;
      EXPECT_NE(iconName(), "") << topic;
    }
  });
}

namespace {

// The shipped help pages, read from the sources: a page of the topic, its
// lines in order.
std::vector<std::string> shippedPage(const std::string& topic) {
  std::vector<std::string> lines;
  std::istringstream in(qvtest::readFile(qvtest::sourceDir() + "/data/text/" + topic + ".qvh"));
  // getline() drops the line feed but keeps a carriage return, so a page with CR LF ends would
  // fail the exact comparisons below. Empty text gives no lines, which the callers' size checks
  // catch.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether the game's texture list makes the texture, and of which kind.
std::string textureKind(const std::string& texture) {
  std::istringstream in(qvtest::readFile(qvtest::sourceDir() + "/data/textures/textures.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name, kind;
    // Only the first two words of a line count, and a line with fewer is passed over. The first
    // line with the name decides; without one the result is empty, which equals no kind.
    if (words >> name >> kind && name == texture) return kind;
  }
  return std::string();
}

}  // namespace

// Each screen's page names the screen in the player's words and walks
// through it in the words on its buttons; every page shows a picture of the
// game or none, never a stand-in pattern.
TEST(ShippedHelpPages, EachScreenSaysWhatItIsForAndHowToUseItInItsButtonsWords) {
  struct Page {
    const char* topic;
    const char* title;
    std::vector<const char*> words;  // buttons and fields the steps name
    bool steps;                      // a screen's page: numbered steps
  };
  const Page pages[] = {
      {"welcome", "Welcome to Quintaver", {"Player name", "New player", "Log in", "Vehicles", "Go", "Next page", "Close"}, true},
      {"optionsquit", "The Login screen", {"Player name", "New player", "Log in", "Music", "Effects", "Gamma", "Exit game"}, true},
      {"login", "Players", {"Player name", "New player", "Log in"}, false},
      {"scenariomode", "The Scenarios screen", {"Battle", "Race", "Sports", "Misc", "Tutorial", "Vehicles", "Go"}, true},
      {"scenario", "Scenarios and results", {"Resume", "Leave match", "Replay", "Restart", "Scenarios"}, false},
      {"vehiclemode", "The Vehicles screen", {"Components", "Wiring", "Clear slot", "Delete", "Drag"}, true},
      {"componentmode", "The Components screen", {"Remove", "Wiring", "right button"}, true},
      {"wiringmode", "The Wiring screen", {"tile", "wire", "pan", "Delete", "Go"}, true},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.topic);
    const std::vector<std::string> lines = shippedPage(page.topic);
    // At least five lines: the three of the head and two of text. A failure here ends the whole
    // test, since the lines are indexed below.
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[0], page.title);
    std::string body;
    // The text starts at index 3, after title, icon and graphic. Lines are joined with line feeds,
    // so a phrase such as "Log in" is found only if it stands on one line, and in these capitals.
    for (size_t i = 3; i < lines.size(); ++i) body += lines[i] + "\n";
    for (const char* word : page.words) EXPECT_NE(body.find(word), std::string::npos) << word;
    if (page.steps) {
      EXPECT_NE(body.find("1. "), std::string::npos) << "step by step";
    }
  }
  // Goes through every .qvh file in the folder, so a page missing from the table above is checked
  // as well.
  for (const auto& entry : std::filesystem::directory_iterator(qvtest::sourceDir() + "/data/text")) {
    if (entry.path().extension() != ".qvh") continue;
    const std::string topic = entry.path().stem().string();
    SCOPED_TRACE(topic);
    const std::vector<std::string> lines = shippedPage(topic);
    ASSERT_GT(lines.size(), 3u);
    // The topic's own spelling (a mode's name) is no title for a player.
    std::string title = lines[0];
    // Lowered in place and compared with the file's stem: a title ScenarioMode in scenariomode.qvh
    // would become the topic itself and fail.
    toLowerCase(title);
    EXPECT_NE(title, topic);
    EXPECT_EQ(textureKind(lines[1]), "solid") << lines[1];
    EXPECT_EQ(lines[2], "help_none.tga");
    // size() counts bytes, so a character of two bytes in UTF-8 counts twice towards the limit.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 255u) << line;
  }
}
