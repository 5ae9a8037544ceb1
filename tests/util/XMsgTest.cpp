/*
 * Checks how message texts get from text/english.txt into the process-wide catalogue and from
 * there, by key and named arguments, into finished strings. Where a test needs texts, the fixture
 * writes a small file and loads it through XMsg::loadMessages(). Loading leaves a filled catalogue
 * as it stands, so these tests depend on starting with an empty one. The last test keeps out of
 * that shared state: it parses the game's own texts into a local catalogue and holds them against
 * a table of keys and allowed placeholder names.
 */
#include "support/GameFileFolder.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/LooseGameFile.h"
#include "util/MessageCatalogue.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace {

// The process catalogue, emptied before and after, with game files read
// from a private folder.
class XMsgTest : public testing::Test {
protected:
  // Entries left by an earlier test would turn this test's load() into a no-op, because
  // loadMessages() reads the file only while the catalogue is empty.
  void SetUp() override { MessageCatalogue::process().clear(); }
  void TearDown() override { MessageCatalogue::process().clear(); }

  void load(const std::string& contents) {
    files.write("text/english.txt", contents);
    ASSERT_TRUE(XMsg::loadMessages());
  }
  static std::string textOf(const std::string& key) {
    const std::string* text = MessageCatalogue::process().find(key);
    return text ? *text : "<none>";
  }

  qvtest::GameFileFolder files;
};

}  // namespace

TEST_F(XMsgTest, PlaceholdersAreFilledByName) {
  load("SAVE=Cannot save %name%.\n"
       "SYNTAX=%filename%(%line%): %errortext%\n"
       "DONE=Done %who\n"
       "SURE=100%% sure\n"
       "PLAIN=no placeholders here\n"
       "TWICE=who%%who\n"
       "EMPTY=%%%\n"
       "BARE=%missing% and name\n");
  const std::string garage = "garage1";
  EXPECT_EQ(XMsg("SAVE", xarg("name", garage)).str(), "Cannot save garage1.");
  const int line = 12;
  EXPECT_EQ(XMsg("SYNTAX", xarg("filename", "a.ice"), xarg("line", line), xarg("errortext", std::string("bad token")))
                .str(),
            "a.ice(12): bad token");
  // A placeholder needs no closing sign: the text is cut at the percent sign into "Done " and
  // "who", and the second part names the argument.
  EXPECT_EQ(XMsg("DONE", xarg("who", "Ann")).str(), "Done Ann");
  // The doubled sign is no escape for a percent sign: it cuts the text into "100", an empty part
  // and " sure", so both signs vanish.
  EXPECT_EQ(XMsg("SURE").str(), "100 sure");
  // Only a whole part can match an argument. This text has no percent sign and is one single part,
  // so the word "here" inside it is left alone.
  EXPECT_EQ(XMsg("PLAIN", xarg("here", "x")).str(), "no placeholders here");
  EXPECT_EQ(XMsg("TWICE", xarg("who", "Ann")).str(), "AnnAnn");  // any part that names an argument
  EXPECT_EQ(XMsg("EMPTY").str(), "");
  // A placeholder without argument stands as its bare name; an unused argument is ignored.
  EXPECT_EQ(XMsg("BARE", xarg("unused", "u")).str(), "missing and name");
  // Of two arguments with one name the first counts.
  EXPECT_EQ(XMsg("SAVE", xarg("name", "first"), xarg("name", "second")).str(), "Cannot save first.");
}

TEST_F(XMsgTest, AMissingKeyListsItsArgumentsSortedByName) {
  qvtest::LogCapture log("e");
  const int two = 2;
  // The first b, 2, wins over "later", and a is listed before b although it was passed after it. A
  // space follows each pair, the last one too.
  XMsg message("K", xarg("b", two), xarg("a", "x"), xarg("b", "later"));
  EXPECT_EQ(message.str(), "[K] 'a'=x 'b'=2 ");
  EXPECT_STREQ(message.c_str(), "[K] 'a'=x 'b'=2 ");
  EXPECT_EQ(XMsg("NONE").str(), "[NONE] ");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"XMsg: key [K] not found", "XMsg: key [NONE] not found"}));
  EXPECT_EQ(XMsg().str(), "Aaaa! XMsg failed!");
}

TEST_F(XMsgTest, ArgumentsRenderAsTheirTypesSay) {
  // Above the largest 32-bit signed value, 2147483647: formatted as a signed int it would come out
  // as -294967296.
  const unsigned int big = 4000000000u;
  const unsigned long huge = 18000000000000000000ul;
  const int negative = -7;
  const char* none = nullptr;
  char field[11] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K'};  // no terminating zero
  char shortField[11] = "abc";
  EXPECT_EQ(xarg("u", big).toString(), "4000000000");
  EXPECT_EQ(xarg("ul", huge).toString(), "18000000000000000000");
  EXPECT_EQ(xarg("i", negative).toString(), "-7");
  EXPECT_EQ(xarg("null", none).toString(), "");
  EXPECT_EQ(xarg("field", field).toString(), "ABCDEFGHIJK");  // never past the array
  EXPECT_EQ(xarg("short", shortField).toString(), "abc");
}

TEST_F(XMsgTest, CatalogueLinesAndWhatLoadingMakesOfThem) {
  load("KEY=Some text\n"
       "ONE=\n"
       "THREE=a=b\n"
       "QUOTED=\"a=b\"\n"
       "SPLIT=\"a\" b\n"
       "=LEADING==text\n"
       "SPACED = text  \r\n"
       "  INDENTED=kept\n"
       "no equals sign: not an entry\n"
       "#NOTE=not a comment\n"
       "KEY=later wins\n"
       "LAST=without a line feed");
  MessageCatalogue& catalogue = MessageCatalogue::process();
  EXPECT_EQ(textOf("KEY"), "later wins");
  EXPECT_EQ(catalogue.find("ONE"), nullptr);
  // An unquoted second equals sign leaves three parts, THREE, a and b, and the line is dropped;
  // the quotes in QUOTED hold a=b together as one text.
  EXPECT_EQ(catalogue.find("THREE"), nullptr);
  EXPECT_EQ(textOf("QUOTED"), "a=b");
  EXPECT_EQ(catalogue.find("SPLIT"), nullptr);
  EXPECT_EQ(textOf("LEADING"), "text");
  // Only the end of the line is trimmed. The spaces around the equals sign stay, one in the key
  // and one in the text, while the two before the carriage return go with it.
  EXPECT_EQ(textOf("SPACED "), " text");
  EXPECT_EQ(catalogue.find("SPACED"), nullptr);
  EXPECT_EQ(textOf("  INDENTED"), "kept");
  EXPECT_EQ(textOf("#NOTE"), "not a comment");
  EXPECT_EQ(textOf("LAST"), "without a line feed");
  // KEY counts once for its two lines, then come QUOTED, LEADING, "SPACED ", "  INDENTED", #NOTE
  // and LAST; the other four lines add nothing.
  EXPECT_EQ(catalogue.size(), 7u);
}

TEST_F(XMsgTest, LoadingTracesEveryEntryUnderItsLetter) {
  qvtest::LogCapture log("x");
  load("A=1\nB=two words\n");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"XMsg::loadMessages(): loading [A]=\"1\"",
                                                   "XMsg::loadMessages(): loading [B]=\"two words\""}));
}

TEST_F(XMsgTest, TheCatalogueIsLoadedOnceButAnEmptyOneIsReadAgain) {
  files.write("text/english.txt", "no entries here\n");
  // Success means that the file could be read, not that it held an entry.
  EXPECT_TRUE(XMsg::loadMessages());
  EXPECT_TRUE(MessageCatalogue::process().empty());
  files.write("text/english.txt", "A=first\n");
  EXPECT_TRUE(XMsg::loadMessages());
  EXPECT_EQ(textOf("A"), "first");
  files.write("text/english.txt", "A=changed\n");
  // Still true, but a filled catalogue is not read again, so an edited file takes effect only
  // after clear().
  EXPECT_TRUE(XMsg::loadMessages());
  EXPECT_EQ(textOf("A"), "first");
}

TEST_F(XMsgTest, AMissingCatalogueIsAWarning) {
  qvtest::LogCapture log("ew");
  EXPECT_FALSE(XMsg::loadMessages());
  EXPECT_EQ(log.text(), "Warn: Message file 'text\\english.txt' not found\n");
  // Opening a folder for reading can succeed on Linux, so finding something at the path must not
  // count as having a catalogue.
  files.write("text/english.txt/x", "");  // a folder where the file should be
  EXPECT_FALSE(XMsg::loadMessages());
  EXPECT_TRUE(MessageCatalogue::process().empty());
}

// The game's own catalogue holds a text for every key the core services and
// their callers raise, and its placeholders name only arguments that the
// callers of that key supply.
TEST(GameCatalogue, EveryKeyIsThereWithKnownPlaceholdersOnly) {
  // The check runs one way: a placeholder outside its key's list fails, a listed name that the
  // text does not use passes, and a key absent from this table is not looked at. A caller's new
  // argument has to be added here before a text may use it.
  const std::map<std::string, std::string> keys = {
      {"SYNTAX_ERROR", "filename errortext near line"},
      {"PARSER_ERROR", "filename expected found line"},
      {"PARSER_ERRORONE", "filename expected found line"},
      {"UNDECLARED_VARIABLE", "filename found line"},
      {"MISSING_CALL", "filename found line"},
      {"MISSING_expectRParen", "filename found line"},
      {"MISSING_CLASS", "filename classname"},
      {"INTERFACE_USES_PRIVATE_CLASS", "type member class"},
      {"CANT_CALL_SUPER_INIT_HERE", "proc class"},
      {"CANNOT_REOPEN_CLASS", "classname"},
      {"CANNOT_EXTEND_SELF", "classname"},
      {"UNDEFINED_CLASS", "classname"},
      {"DUPLICATE_NAME", "name"},
      {"VAR_NOT_ARRAY", "name"},
      {"BAD_SUPER", "name"},
      {"INVALID_ARRAY_SIZE", "name type"},
      {"INVALID_INDEX_TYPE", "name type"},
      {"NONVAR_USED_AS_VAR", "badsym"},
      {"UNDEFINED_VAR", "badsym"},
      {"INVALID_LEFT_OF_DOT", "badsym"},
      {"INCOMPATIBLE_ASSIGNMENT", "righttype lefttype"},
      {"WRONG_ARG_COUNT", "needs found procname"},
      {"INVALID_EXEC", "type"},
      {"INVALID_EXIT", "type"},
      {"ILLEGAL_CONDITION_TYPE", "type"},
      {"INCOMPATIBLE_TYPES", "operator"},
      {"CANT_USE_PRIVATE_MEMBER", "member"},
      {"NEW_WITHOUT_INIT_ARGS", "class"},
      {"STEP_CANT_BE_ZERO", ""},
      {"INVALID_SIGN_CHANGE", ""},
      {"CANT_CALL_INIT", ""},
      {"CANT_CALL_DESTROY", ""},
      {"OBSOLETE_COMPONENT", "wire scompname sevent dcompname dprop compclass"},
      {"OBSOLETE_EVENT", "wire scompname sevent dcompname dprop compclass"},
      {"OBSOLETE_PROP", "wire scompname sevent dcompname dprop compclass badprop"},
      {"WIRE_DESC_FIRE", "scomp event sprop dcomp dprop value"},
      {"WIRE_DESC_SET", "scomp event sprop dcomp dprop value"},
      {"WIRE_DESC_COPY", "scomp event sprop dcomp dprop value"},
      {"COMP_DESC", "name"},
      {"COMP_DESC_ADDPROP", "prop prev"},
      {"PROP_DESC_NUM", "name value"},
      {"PROP_DESC_STR", "name value"},
      {"CANTOPENSAVEFILE", "name"},
      {"CANTSAVEUSER", "name reason"},
      {"CANT_LOAD_VEHICLE", "name"},
      {"VEHICLE_NAME_TOO_LONG", "name max"},
      {"VEHICLE_NAME_CHARACTERS", ""},
      {"VEHICLE_NAME_FULL", "max"},
      {"HELPFAILURE", "helpname"},
      {"PARTICLE_HUD", "particles systems"},
      {"SLOWMOTION", ""},
      {"ACTIVATE_LABEL", ""},
      {"SET_LABEL", ""},
  };
  // Read from the content sources: the game folder ships them packed in
  // modules/text.pak, byte for byte (the asset tests check the archive).
  LooseGameFile file(qvtest::sourceDir() + "/data", "text/english.txt");
  ASSERT_TRUE(file.isOpen());
  MessageCatalogue catalogue;
  catalogue.read(*file.getStream());
  for (const auto& key : keys) {
    const std::string* text = catalogue.find(key.first);
    // Fatal, because the pointer is read next: the first missing key ends the test, whereas empty
    // texts and unknown placeholders are collected.
    ASSERT_NE(text, nullptr) << key.first;
    EXPECT_FALSE(text->empty()) << key.first;
    std::vector<std::string> names;
    tokenize(key.second, " ", names);
    const std::set<std::string> known(names.begin(), names.end());
    // Placeholders are the odd parts of a text cut at its percent signs.
    std::vector<std::string> parts;
    std::string rest = *text;
    // Each round takes one pair of signs and erases the text up to its end, so the next sign found
    // opens a placeholder again. For "Cannot save %name%." open is 12, close is 17, the name is
    // the 4 characters from 13, and "." is left.
    for (size_t open = rest.find('%'); open != std::string::npos; open = rest.find('%')) {
      const size_t close = rest.find('%', open + 1);
      ASSERT_NE(close, std::string::npos) << key.first << ": unclosed placeholder";
      const std::string name = rest.substr(open + 1, close - open - 1);
      EXPECT_EQ(known.count(name), 1u) << key.first << ": unknown placeholder " << name;
      rest.erase(0, close + 1);
    }
  }
}
