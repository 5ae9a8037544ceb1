#include "EventTestSupport.h"

#include "event/EventDispatcher.h"
#include "event/EventMap.h"
#include "event/EventTypes.h"
#include "event/KeyTable.h"
#include "event/ParseEMap.h"
#include "assets/DirectoryGuard.h"
#include "pakbuild/PakWriter.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/SingletonBase.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using qvtest::RecordingHandler;
using qvtest::typeNames;

namespace {

constexpr int32_t kF1 = 282;
const char* const kMapName = "text/test.map";
const char* const kCtrlF1 = "KeyPress \"\" \"\" 0 0 8 282 0.0 \"\" 8\n";
const char* const kPause = "TogglePause \"\" \"\" 0 0 0 0 0.0 \"\" 0\n";
const char* const kConsole = "ToggleConsole \"\" \"\" 0 0 0 0 0.0 \"\" 0\n";

// Map files live in a data directory of the test's own.
class ParseEMapTest : public qvtest::EventTest {
protected:
  void SetUp() override {
    qvtest::EventTest::SetUp();
    mDataDir = qvtest::makeTempDir("qvdata");
    setenv("QUINTAVER_DATA", mDataDir.c_str(), 1);
    vesk_initpaths("qv_event_tests");
    mkdir((mDataDir + "/text").c_str(), 0700);
  }
  void TearDown() override {
    unsetenv("QUINTAVER_DATA");
    qvtest::EventTest::TearDown();
  }

  void writeMap(const std::string& contents) {
    ASSERT_TRUE(qvtest::writeFile(mDataDir + "/" + kMapName, contents));
  }

  // The bound events of a Control+F1 press, as delivered.
  static std::vector<std::string> boundToCtrlF1(const event::EventMap& map) {
    const Event press(EvKeyPress, "", "", 0, 0, Event::kModControl, kF1, 0.0f, "", Event::kMaskAll);
    std::vector<Event> events;
    for (const Event& event : map.getKeyTable().lookup(press)) events.push_back(event);
    return typeNames(events);
  }

  std::string mDataDir;
};

std::string binding(const std::string& body) { return std::string("Binding\n{\n") + body + "}\n"; }

}  // namespace

TEST_F(ParseEMapTest, ControlAndAFunctionKeyTogglePause) {
  writeMap(binding(std::string(kCtrlF1) + kPause));
  event::EventMap map(kMapName);
  ASSERT_EQ(map.getKeyTable().size(), 1u);
  const auto& bindings = map.getKeyTable().getBindings();
  EXPECT_EQ(bindings.begin()->first.toString(), "[Event: KeyPress,mod(0x8),mask(0x8),i(0x11a)]");
  EXPECT_EQ(boundToCtrlF1(map), (std::vector<std::string>{"TogglePause"}));
  EXPECT_EQ(bindings.begin()->second.front().time, -1);

  // Through the dispatcher: only the press with Control held is translated.
  EventDispatcher::setEventMap(&map);
  RecordingHandler seen("seen");
  EventDispatcher::addHandler(&seen, 2);
  EventDispatcher::addEvent(Event(EvKeyPress, "", "", 0, 0, Event::kModShift, kF1, 0.0f, "", Event::kMaskAll));
  EventDispatcher::addEvent(
      Event(EvKeyPress, "", "", 0, 0, Event::kModControl | Event::kModNumLock, kF1, 0.0f, "", Event::kMaskAll));
  deliverDueEvents();
  EXPECT_EQ(typeNames(seen.mSeen), (std::vector<std::string>{"KeyPress", "KeyPress", "TogglePause"}));
}

TEST_F(ParseEMapTest, LayoutTheFormatAllows) {
  writeMap(
      "An event map for the test.\n"
      "KeyPress \"\" \"\" 0 0 0 1 0.0 \"\" 0\n"  // outside a binding: a comment
      "Binding\r\n"
      "Ctrl+F1 pauses and opens the console\n"  // skipped on the way to the brace
      "{\r\n"
      "   \t" + std::string(kCtrlF1) +
      "this line is a comment\n"
      "\n" +
      kPause +
      "ToggleConsole \"\" \"\" 0 0 0 0 0.0 \"\" 0 trailing words are ignored\n"
      "}\n"
      "Binding\n"
      "{\n"
      "KeyPress \"from\" \"to\" 1 -2 0 97 1.5 \"a\" -1\n"
      "\"\n");  // cut off by the end of the file: still stored, no events
  qvtest::LogCapture log("ew");
  event::EventMap map(kMapName);
  EXPECT_EQ(log.text(), "");
  ASSERT_EQ(map.getKeyTable().size(), 2u);
  EXPECT_EQ(boundToCtrlF1(map), (std::vector<std::string>{"TogglePause", "ToggleConsole"}));
  const Event typed(EvKeyPress, "from", "to", 1, -2, Event::kModShift, 97, 1.5f, "a", Event::kMaskAll);
  EXPECT_TRUE(map.getKeyTable().contains(typed) == false);  // mask -1: modifiers must agree
  const Event plain(EvKeyPress, "from", "to", 1, -2, 0, 97, 1.5f, "a", Event::kMaskAll);
  ASSERT_TRUE(map.getKeyTable().contains(plain));
  EXPECT_TRUE(map.getKeyTable().lookup(plain).empty());
}

TEST_F(ParseEMapTest, AMalformedBodyLineIsReportedAndTheNextFullLineLoads) {
  writeMap(binding(std::string("KeyPress \"\" \"\" 0 0 8 282 0.0 \"\"\n") +  // nine fields
                   "KeyPress \"\" \"\" 0 0 8 282 zero \"\" 8\n" +          // f is no number
                   "KeyPress \"\" \"\" 0 0 99999999999 282 0.0 \"\" 8\n" + // mod beyond 32 bits
                   "KeyPress \"\" \"\" 0 0 8 28.2 0.0 \"\" 8\n" +          // i is no integer
                   "KeyPress nobody \"\" 0 0 8 282 0.0 \"\" 8\n" +         // sender without quotes
                   kCtrlF1 + kPause) +
           binding(std::string(kCtrlF1) + kConsole + "ExitGame \"\" \"\" 0 0 0 0 0.0 \"x 0\n" + kPause));
  qvtest::LogCapture log("e");
  event::EventMap map(kMapName);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "ParseEMap: text/test.map line 3: an event line needs 10 fields, this one has 9; line skipped",
                "ParseEMap: text/test.map line 4: field f is not a number; line skipped",
                "ParseEMap: text/test.map line 5: field mod is not a 32-bit decimal integer; line skipped",
                "ParseEMap: text/test.map line 6: field i is not a 32-bit decimal integer; line skipped",
                "ParseEMap: text/test.map line 7: field sender is not in double quotes; line skipped",
                "ParseEMap: text/test.map line 15: field s is not in double quotes; line skipped",
            }));
  // The second binding replaced the first: same pattern.
  ASSERT_EQ(map.getKeyTable().size(), 1u);
  EXPECT_EQ(boundToCtrlF1(map), (std::vector<std::string>{"ToggleConsole", "TogglePause"}));
}

TEST_F(ParseEMapTest, AnOverlongLineIsSkippedWholeNotReadInPieces) {
  // The tail past the buffer would read as an event line on its own.
  const std::string padding(ParseEMap::kLineBufferSize - 1, '#');
  const std::string exact(ParseEMap::kMaxLineLength - std::string(kConsole).size() + 1, ' ');
  writeMap(binding(std::string(kCtrlF1) + padding + kPause + exact + kConsole));
  qvtest::LogCapture log("e");
  event::EventMap map(kMapName);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "ParseEMap: text/test.map line 4: line longer than 127 characters; line skipped"}));
  EXPECT_EQ(boundToCtrlF1(map), (std::vector<std::string>{"ToggleConsole"}));
}

TEST_F(ParseEMapTest, UnknownAndOverlongTypeNames) {
  writeMap(binding(std::string(kCtrlF1) + "Pause \"\" \"\" 0 0 0 0 0.0 \"\" 0\n" + std::string(64, 'T') +
                   " \"\" \"\" 0 0 0 0 0.0 \"\" 0\n" + kPause));
  qvtest::LogCapture log("e");
  event::EventMap map(kMapName);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "ParseEMap: text/test.map line 4: unknown event type \"Pause\", read as Nop",
                "ParseEMap: text/test.map line 5: the type name is longer than 63 characters; line skipped",
            }));
  // The unknown type stays in place as a Nop event, which the dispatcher refuses.
  EXPECT_EQ(boundToCtrlF1(map), (std::vector<std::string>{"Nop", "TogglePause"}));
}

TEST_F(ParseEMapTest, ABraceWithABlankAfterItNeverOpensTheBody) {
  // Everything up to the next brace alone on its line is passed over: the
  // next binding's body becomes this one's.
  writeMap("Binding\n{ \n" + std::string(kCtrlF1) + kPause + "}\n" + binding(std::string(kCtrlF1) + kConsole));
  qvtest::LogCapture log("e");
  event::EventMap map(kMapName);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"ParseEMap: text/test.map line 6: the binding of line 1 has no "
                                                   "\"{\" line before this binding"}));
  EXPECT_EQ(boundToCtrlF1(map), (std::vector<std::string>{"ToggleConsole"}));

  // Without a later brace the type-0 pattern is stored with nothing bound.
  log.clear();
  writeMap("Binding\n{ \n" + std::string(kCtrlF1) + kPause + "}\n");
  event::EventMap lost(kMapName);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "ParseEMap: text/test.map line 5: the binding of line 1 has no \"{\" line"}));
  ASSERT_EQ(lost.getKeyTable().size(), 1u);
  const auto& only = *lost.getKeyTable().getBindings().begin();
  EXPECT_EQ(only.first.type, EvNop);
  EXPECT_TRUE(only.second.empty());
}

TEST_F(ParseEMapTest, AMissingOrEmptyFileIsReportedAndAddsNothing) {
  qvtest::LogCapture log("e");
  event::EventMap missing("text/none.map");
  EXPECT_EQ(missing.getKeyTable().size(), 0u);
  writeMap("");
  event::EventMap empty(kMapName);
  EXPECT_EQ(empty.getKeyTable().size(), 0u);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "ParseEMap::load failure: text/none.map Not a valid file name.  Do you have the right path?",
                             "ParseEMap::load failure: text/test.map Not a valid file name.  Do you have the right path?",
                         }));

  // A map keeps what it had.
  writeMap(binding(std::string(kCtrlF1) + kPause));
  event::EventMap map(kMapName);
  ParseEMap parser;
  parser.load("text/none.map", map);
  EXPECT_EQ(map.getKeyTable().size(), 1u);
}

TEST_F(ParseEMapTest, AKeyMapLoadsFromAnArchiveInTheFolderTheGameRunsFrom) {
  // The game runs from its game folder, while its executable (and so the
  // data directory) lies elsewhere; the key map is a member of an archive
  // in the game folder's modules, and a loose map lies beside the archive's
  // members in the game folder's own text folder.
  const std::string gameFolder = qvtest::makeTempDir("qvgame");
  ASSERT_EQ(mkdir((gameFolder + "/text").c_str(), 0700), 0);
  ASSERT_TRUE(qvtest::writeFile(gameFolder + "/text/loose.map", binding(std::string(kCtrlF1) + kConsole)));
  ASSERT_EQ(mkdir((gameFolder + "/modules").c_str(), 0700), 0);
  PakWriter writer;
  std::string error;
  ASSERT_TRUE(writer.addFile(kMapName, binding(std::string(kCtrlF1) + kPause), error)) << error;
  ASSERT_TRUE(writer.write(gameFolder + "/modules/keys.pak", error)) << error;

  qvtest::ChildResult child = qvtest::runInChild([&] {
    SingletonBase::destroyAll();  // the asset tree is built anew, in the game folder
    DirectoryGuard inGameFolder(gameFolder);
    qvtest::LogCapture log("e");
    event::EventMap map(kMapName);
    event::EventMap loose("text/loose.map");
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(boundToCtrlF1(map), (std::vector<std::string>{"TogglePause"}));
    EXPECT_EQ(boundToCtrlF1(loose), (std::vector<std::string>{"ToggleConsole"}));
    return testing::Test::HasFailure() ? 1 : 0;
  });
  EXPECT_TRUE(child.exited) << child.err;
  EXPECT_EQ(child.status, 0) << child.out << child.err;
}

TEST_F(ParseEMapTest, EventLinesReadAsAWhole) {
  Event event;
  std::string problem;
  EXPECT_TRUE(ParseEMap::readEventLine("DoSetText \"a\" \"b\" 1 2 3 4 -0.5 \" 5", event, problem));
  EXPECT_EQ(problem, "");
  EXPECT_EQ(event.toString(), "[Event: DoSetText,x(1),y(2),mod(0x3),mask(0x5),sender(a),target(b),i(0x4),f(-0.5)]");
  EXPECT_FALSE(ParseEMap::readEventLine("", event, problem));
  EXPECT_FALSE(ParseEMap::readEventLine("  comments may hold any words at all, as here: 1 2 3", event, problem));
  EXPECT_EQ(problem, "");
}

TEST(DefaultEventMap, BindsTheKeysAPlayerExpects) {
  // The game folder holds the copy of data/ the game itself reads; the asset
  // tree is built once per process, so the map is read in a child of its own.
  const qvtest::ChildResult child = qvtest::runInChild([]() {
    SingletonBase::destroyAll();  // the asset tree is built anew, in the game folder
    setenv("QUINTAVER_DATA", qvtest::gameDir().c_str(), 1);
    vesk_initpaths("qv_event_tests");
    qvtest::LogCapture log("ew");
    const event::EventMap map("text/eventmap1.map");
    unsetenv("QUINTAVER_DATA");
    EXPECT_EQ(log.text(), "");

    struct Case {
      int32_t key;
      int32_t mod;
      const char* typed;
      std::vector<std::string> posted;
    };
    const int32_t ctrl = Event::kModControl;
    const Case cases[] = {
        {19, 0, "", {"TogglePause"}},
        {19, Event::kModNumLock | Event::kModShift, "", {"TogglePause"}},
        {112, 0, "p", {"TogglePause"}},
        {112, Event::kModShift, "P", {}},
        {96, 0, "`", {"ToggleConsole"}},
        {293, 0, "", {"ToggleConsole"}},
        {291, ctrl, "", {"ExitGame"}},
        {291, ctrl | Event::kModShift, "", {"ExitGame"}},
        {291, 0, "", {}},
        {27, 0, "\x1b", {}},  // Escape belongs to the game's own menu
    };
    for (const Case& c : cases) {
      const Event press(EvKeyPress, "", "", 0, 0, c.mod, c.key, 0.0f, c.typed, Event::kMaskAll);
      std::vector<Event> posted(map.getKeyTable().lookup(press).begin(), map.getKeyTable().lookup(press).end());
      EXPECT_EQ(typeNames(posted), c.posted) << c.key << " mod " << c.mod;
    }
    return testing::Test::HasFailure() ? 1 : 0;
  });
  EXPECT_TRUE(child.exited) << child.err;
  EXPECT_EQ(child.status, 0) << child.out << child.err;
}
