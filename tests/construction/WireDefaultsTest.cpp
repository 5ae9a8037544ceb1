// The wire-defaults table: reading the rule file, and the rules applied to a
// new wire between two components of a wiring state.

#include "construction/WireDefaults.h"

#include "assets/AssetTree.h"
#include "wiring/WiringState.h"
#include "wiring/support/WiringFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Reads rules from a string without opening a file. The messages expected below still name
// text/wiredefaults.txt.
WireDefaults readRules(const std::string& text) {
  std::istringstream in(text);
  return WireDefaults(in, WireDefaults::kFileName);
}

// One input line and the fields it should split into. The key is source and destination class
// joined by a slash, and an empty sourceProps means that no source property is kept.
struct RuleCase {
  const char* line;
  const char* key;
  const char* events;
  const char* destProps;
  const char* sourceProps;
};

class WireRules : public qvtest::WiringTest {
protected:
  void SetUp() override {
    WiringTest::SetUp();
    // The fourth part of a property is the value a new set wire takes from it, such as 1 for P1 or
    // three for P3. The r properties level and gauge cannot be written, so gauge is passed over as
    // a default destination.
    mCatalog.addLogical("A", "level/f/r speed/f/s/7/0/10", "E1 E2 E3");
    mCatalog.addLogical("B", "gauge/f/r P1/f/s/1/0/10 P2/f/s/2/0/10 P3/s/t/three", "In");
  }
  // A wire from an A to a B, with the built-in choices, then the rules.
  LogicalWire& wire(WireDefaults& rules) {
    // The two components are made once and reused, so repeated calls put several wires between the
    // same pair. The list rules depend on that.
    if (mSourceID == 0) {
      mSourceID = state.addLogicComponent(logical("A"))->getID();
      mDestID = state.addLogicComponent(logical("B"))->getID();
    }
    const ComponentProxy& source = *state.getProxyByID(mSourceID);
    const ComponentProxy& dest = *state.getProxyByID(mDestID);
    // The order is essential: the built-in choices fill the wire first, then the rules replace
    // what they name. A field that a rule leaves open or gets wrong thus keeps a usable value.
    LogicalWire* made = state.addWire(mSourceID, mDestID, LogicalWire::kSet);
    WireDefaults::applyBuiltInChoices(*made, source, dest);
    rules.applyRules(*made, source, dest);
    return *made;
  }
  // Copies the catalog's entry and gives the copy a new ID, so the catalog stays unchanged. The
  // class must be one added in SetUp(), because the result of the cast is dereferenced.
  LogicalProxy logical(const std::string& className) {
    LogicalProxy proxy = *dynamic_cast<const LogicalProxy*>(mCatalog.findProxy(className));
    proxy.assignNewID();
    return proxy;
  }

  WiringState state;
  int mSourceID = 0;
  int mDestID = 0;
};

}  // namespace

// A fifth field of * is dropped when either class is a wildcard and kept only for an exact pair,
// as the last three cases show. A trailing carriage return is ignored.
TEST_F(WireRules, LinesSplitAtBlanksAndSlashes) {
  const RuleCase cases[] = {
      {"A/B C D", "A/B", "C", "D", ""},
      {"A B C D", "A/B", "C", "D", ""},
      {"  A  /  B C D \r", "A/B", "C", "D", ""},
      {"A B E1,E2 P1,P2 S1", "A/B", "E1,E2", "P1,P2", "S1"},
      {"* B E P *", "*/B", "E", "P", ""},
      {"A * E P *", "A/*", "E", "P", ""},
      {"A B E P *", "A/B", "E", "P", "*"},
  };
  for (const RuleCase& c : cases) {
    WireDefaults rules = readRules(std::string(c.line) + "\n");
    ASSERT_EQ(rules.size(), 1u) << c.line;
    const auto& rule = rules.rules().begin();
    EXPECT_EQ(rule->first, c.key) << c.line;
    EXPECT_EQ(rule->second.mSourceEvents, c.events) << c.line;
    EXPECT_EQ(rule->second.mDestProps, c.destProps) << c.line;
    EXPECT_EQ(rule->second.mSourceProps, c.sourceProps) << c.line;
  }
  EXPECT_EQ(readRules("* B E P *").ruleText(readRules("* B E P *").rules().begin()), "*/B/E/P");
  WireDefaults five = readRules("A B E P *");
  EXPECT_EQ(five.ruleText(five.rules().begin()), "A/B/E/P/*");
  EXPECT_EQ(five.ruleText(five.end()), "");
  EXPECT_EQ(five.current(), five.end()) << "no entry is current after loading";
}

// A rule needs four or five fields. Empty lines, lines of slashes alone and those starting with an
// apostrophe are skipped silently. A tab does not separate fields, so the line with one has only
// three and is reported.
TEST_F(WireRules, BadLinesAreSkippedAndSaySo) {
  mLog.clear();
  WireDefaults rules = readRules(
      "////\n   \n' A B C D\n'comment\nA B C\n  A B C D E F  \nA\tB C D\na B C D\nA B C D\nA/B X Y\nlast B x y");
  EXPECT_EQ(rules.size(), 3u);
  ASSERT_EQ(rules.rules().count("a/B"), 1u) << "names keep their case";
  EXPECT_EQ(rules.rules().at("A/B").mSourceEvents, "C") << "the first rule of a key wins";
  EXPECT_EQ(rules.rules().count("last/B"), 1u) << "a last line without a line feed is read";
  EXPECT_EQ(mLog.text(),
            "WiringPanel: bogus line in text/wiredefaults.txt:\nA B C\n"
            "WiringPanel: bogus line in text/wiredefaults.txt:\nA B C D E F\n"
            "WiringPanel: bogus line in text/wiredefaults.txt:\nA\tB C D\n"
            "WiringPanel: duplicate key in text/wiredefaults.txt, ignoring:\nA/B X Y\n");
}

TEST_F(WireRules, OverlongLinesAreSkippedShowingTheirStart) {
  mLog.clear();
  // Six characters precede the filler, so this line exceeds the bound by six while the next one
  // meets it exactly. The rule after the long line must still load, so its remainder may not be
  // taken for a line of its own.
  const std::string longLine = "A B C " + std::string(WireDefaults::kMaxLineLength, 'D');
  const std::string boundLine = "Q R S " + std::string(WireDefaults::kMaxLineLength - 6, 'T');
  WireDefaults rules = readRules(longLine + "\nX Y Z W\n" + boundLine);
  EXPECT_EQ(rules.size(), 2u) << "a line of exactly the bound is read";
  EXPECT_EQ(rules.rules().count("X/Y"), 1u);
  EXPECT_EQ(rules.rules().count("Q/R"), 1u);
  EXPECT_EQ(mLog.text(), "WiringPanel: bogus line in text/wiredefaults.txt:\n" + longLine.substr(0, 80) + "\n");
}

TEST_F(WireRules, TheFileIsReadFromTheGameFolder) {
  // The asset tree is shared by the whole process, so its directory is put back at the end. A
  // missing file gives an empty table and a log line, not a failure.
  const std::string saved = AssetTree::getInstance()->getProgramDirectory();
  AssetTree::getInstance()->setProgramDirectory(mFiles.path());
  mLog.clear();
  WireDefaults none;
  EXPECT_EQ(none.size(), 0u);
  EXPECT_EQ(mLog.text(), "WiringPanel: couldn't open text/wiredefaults.txt\n");
  mFiles.write(WireDefaults::kFileName, "A B C D\r\nB A C D\r\n");
  mLog.clear();
  WireDefaults two;
  EXPECT_EQ(two.size(), 2u);
  EXPECT_EQ(mLog.text(), "Info: WiringPanel: wire defaults read from text/wiredefaults.txt\n") << "which copy was read";
  AssetTree::getInstance()->setProgramDirectory(saved);
}

TEST_F(WireRules, WithoutRulesANewWireGetsTheBuiltInChoices) {
  WireDefaults rules = readRules("");
  LogicalWire& made = wire(rules);
  EXPECT_EQ(made.getSourceEvent(), "E1");
  EXPECT_EQ(made.getDestProp(), "P1") << "the first writable property";
  EXPECT_EQ(made.getValue(), "1");
  EXPECT_EQ(made.getWireType(), LogicalWire::kSet);
}

TEST_F(WireRules, LaterLookupsOverrideEarlierOnes) {
  {
    // The rule for the exact pair is applied after the one for A with any destination, so E3
    // replaces E2. Its * leaves the property alone, and P2 stays.
    WireDefaults rules = readRules("A * E2 P2\nA B E3 *\n");
    LogicalWire& made = wire(rules);
    EXPECT_EQ(made.getSourceEvent(), "E3");
    EXPECT_EQ(made.getDestProp(), "P2");
    EXPECT_EQ(made.getValue(), "2") << "the value follows the property the rules chose";
  }
  {
    // Naming a source property turns the set wire into a copy wire.
    WireDefaults rules = readRules("A * E2 * speed\n");
    LogicalWire& made = wire(rules);
    EXPECT_EQ(made.getWireType(), LogicalWire::kCopy);
    EXPECT_EQ(made.getSourceProp(), "speed");
  }
  {
    WireDefaults rules = readRules("A * E2 * speed\nA B E1 P3\n");
    // The first rule makes a copy wire from speed. The pair rule has no fifth field, so it clears
    // the source property again and the value comes from P3.
    LogicalWire& made = wire(rules);
    EXPECT_EQ(made.getWireType(), LogicalWire::kSet) << "a four-field pair rule makes a set wire";
    EXPECT_EQ(made.getSourceProp(), "");
    EXPECT_EQ(made.getValue(), "three");
  }
  {
    WireDefaults rules = readRules("* B Missing,E2 P3 level\n");
    LogicalWire& made = wire(rules);
    EXPECT_EQ(made.getSourceEvent(), "E2") << "the first event the source has";
    EXPECT_EQ(made.getDestProp(), "P3");
    EXPECT_EQ(made.getSourceProp(), "level");
    EXPECT_EQ(made.getWireType(), LogicalWire::kCopy);
  }
}

// Missing is no event of A, so E1 from the built-in choices stays. The fault is logged once with
// the rule's full text, and the property in the same rule is still used.
TEST_F(WireRules, ABadRuleKeepsTheEarlierChoiceAndNamesTheRule) {
  WireDefaults rules = readRules("A B Missing P2\n");
  mLog.clear();
  LogicalWire& made = wire(rules);
  EXPECT_EQ(made.getSourceEvent(), "E1");
  EXPECT_EQ(made.getDestProp(), "P2") << "the other fields still apply";
  EXPECT_TRUE(mLog.contains("WiringPanel::completeTileDrag(): bad wiredefaults rule 'A/B/Missing/P2'"));
  EXPECT_EQ(logCount("bad wiredefaults rule"), 1);
}

// Each list gives the first entry not yet used by a wire between the two components: E1 and P1,
// then E2 and P2. The third wire finds both taken and starts again at E1 and P1.
TEST_F(WireRules, ListRulesSpreadWiresBetweenTheSameTiles) {
  WireDefaults rules = readRules("A * E1,E2 *\n* B * P1,P2\n");
  LogicalWire& first = wire(rules);
  EXPECT_EQ(first.getSourceEvent(), "E1");
  EXPECT_EQ(first.getDestProp(), "P1");
  first.setName(state.makeUniqueWireName("Wire1"));
  LogicalWire& second = wire(rules);
  EXPECT_EQ(second.getSourceEvent(), "E2");
  EXPECT_EQ(second.getDestProp(), "P2");
  second.setName(state.makeUniqueWireName("Wire1"));
  EXPECT_EQ(second.getName(), "Wire2");
  LogicalWire& third = wire(rules);
  EXPECT_EQ(third.getSourceEvent(), "E1") << "once all are taken, the first";
  EXPECT_EQ(third.getDestProp(), "P1");
}
