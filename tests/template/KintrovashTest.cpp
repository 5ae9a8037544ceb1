/*
 * Exercises the list class of the embedding interface and the template runs that take such lists.
 * The first tests stay in memory: they store typed terms, read them back by tag or iterator, and
 * share cells between lists. The later ones go through files in the temporary directory that
 * LanguageTest sets up, with run() collecting output in mOut and mErr. Many output variables start
 * with, or still hold, a value that differs from the expected one, so a getter that writes nothing
 * is noticed.
 */
#include "LanguageTest.h"

#include "template/Cleanup.h"
#include "template/CompileState.h"

namespace {

using qvtest::LanguageTest;

// A vector type of the test's own, passed to addVector in place of math::Vector. The defaults of 9
// give way to the values in the braces where it is used.
struct Xyz {
  float x = 9;
  float y = 9;
  float z = 9;
};

class KintrovashTest : public LanguageTest {};

TEST_F(KintrovashTest, StoredValuesAndGetters) {
  Kintrovash::List list;
  list.addFloat("tenth", 0.1);
  list.addFloat("big", 1234567.0);
  list.addFloat("whole", 1.0);
  list.addBool("flag", true);
  list.addChar("letter", 'q');
  list.addChar("none", '\0');
  list.addString("name", "wheel");
  // The cast gives the null pointer a character pointer type. The term is stored all the same and
  // reads back below as an empty string.
  list.addString("null", static_cast<const char*>(nullptr));
  list.addInt(std::string("count"), 3);
  list.addInt(8);
  std::string text;
  float number = 0;
  list.getString("tenth", text);
  EXPECT_EQ(text, "0.1");
  list.getFloat("tenth", number);
  EXPECT_FLOAT_EQ(number, 0.1f);
  // Floats become text with six significant digits, so 1234567 turns into 1.23457e+06 and its last
  // digit is lost.
  list.getString("big", text);
  EXPECT_EQ(text, "1.23457e+06");
  list.getString("whole", text);
  EXPECT_EQ(text, "1");
  int value = -1;
  EXPECT_TRUE(list.getInt("flag", value));
  EXPECT_EQ(value, 1);
  // text still holds "1" from the lookup of whole, so the empty result shows that getString clears
  // its output when the term has another type.
  list.getString("flag", text);
  EXPECT_EQ(text, "");  // an integer term is no string
  char letter = 0;
  list.getChar("letter", letter);
  EXPECT_EQ(letter, 'q');
  list.getChar("none", letter);
  EXPECT_EQ(letter, '\0');
  EXPECT_TRUE(list.lookupString("NAME", text));
  EXPECT_EQ(text, "wheel");
  EXPECT_TRUE(list.lookupString("null", text));
  EXPECT_EQ(text, "");
  // getInt sets its output to 0 when the tag is missing; value was 1 before the call.
  EXPECT_FALSE(list.getInt("missing", value));
  EXPECT_EQ(value, 0);
  unsigned int unsignedValue = 7;
  EXPECT_TRUE(list.getInt("count", unsignedValue));
  EXPECT_EQ(unsignedValue, 3u);
  bool flag = false;
  list.getBool("flag", flag);
  EXPECT_TRUE(flag);
  // lookupInt differs from getInt here: on a term of the wrong type it returns false and leaves
  // the output as it was.
  int untouched = 42;
  EXPECT_FALSE(list.lookupInt("name", untouched));
  EXPECT_EQ(untouched, 42);
  EXPECT_TRUE(list.lookupInt("", untouched));  // an empty name: the first integer term
  // The flag, stored as 1, comes before count with 3 and the unnamed 8.
  EXPECT_EQ(untouched, 1);
}

TEST_F(KintrovashTest, TagsListsAndIterators) {
  Kintrovash::List list;
  list.addString("dup", "first");
  list.addString("dup", "second");
  list.addInt("n", 1);
  list.addInt("n", 2);
  Xyz position{1.5f, -2, 0.25f};
  list.addVector("at", position);
  math::Vector direction(1.5f, -2, 0.25f);
  Kintrovash::NamedVector named{"to", &direction};
  list.addNamedVector(named);
  std::string text;
  // Adding under a tag that is already there appends a second term, and a lookup by tag finds the
  // first. The iterators below reach both.
  list.getString("dup", text);
  EXPECT_EQ(text, "first");
  std::vector<std::string> strings;
  for (auto it = list.beginStrings(); it != list.endStrings(); it.next()) strings.push_back(it.getString());
  EXPECT_EQ(strings, (std::vector<std::string>{"first", "second"}));
  std::vector<int> ints;
  for (auto it = list.beginInts(); it != list.endInts(); it.next()) ints.push_back(it.getInt());
  EXPECT_EQ(ints, (std::vector<int>{1, 2}));
  // Both vectors are stored as sublists with their components as tagged terms, so the list
  // iterator stops exactly twice and x is 1.5 each time.
  int lists = 0;
  for (auto it = list.beginLists(); it != list.endLists(); it.next()) {
    Kintrovash::List sub = it.getList();
    float x = 0;
    sub.getFloat("x", x);
    EXPECT_FLOAT_EQ(x, 1.5f);
    ++lists;
  }
  EXPECT_EQ(lists, 2);
  math::Vector read(9, 9, 9);
  list.getVector("to", read);
  EXPECT_FLOAT_EQ(read.y, -2);
  EXPECT_FLOAT_EQ(read.z, 0.25f);
  // A missing vector zeroes the components; read held 1.5, -2 and 0.25 until now.
  list.getVector("nowhere", read);
  EXPECT_FLOAT_EQ(read.x, 0);
  EXPECT_FLOAT_EQ(read.y, 0);
  EXPECT_FLOAT_EQ(read.z, 0);
  // Trailing blanks of a tag and letter case do not matter.
  Kintrovash::List padded;
  padded.addInt("size  ", 5);
  int value = 0;
  EXPECT_TRUE(padded.getInt("SIZE", value));
  EXPECT_EQ(value, 5);
}

TEST_F(KintrovashTest, SharedCellsAndCopies) {
  Kintrovash::List b;
  b.addInt("one", 1);
  Kintrovash::List a;
  a.addList("b", b);
  b.addInt("two", 2);  // the cells are shared: a sees it
  Kintrovash::List seen;
  a.getList("b", seen);
  int value = 0;
  EXPECT_TRUE(seen.getInt("two", value));
  // A copy takes over the append position; appending through either keeps
  // every term.
  Kintrovash::List copy(a);
  // After this append the end that a remembers is out of date. Its own append of four must still
  // land behind three instead of replacing it.
  copy.addInt("three", 3);
  a.addInt("four", 4);
  EXPECT_TRUE(copy.getInt("four", value));
  EXPECT_TRUE(a.getInt("three", value));
  // An empty list has no cells to share, so a term added to the copy does not show up in the
  // original.
  Kintrovash::List empty;
  Kintrovash::List emptyCopy(empty);
  emptyCopy.addInt("x", 1);
  EXPECT_TRUE(emptyCopy.getInt("x", value));
  EXPECT_TRUE(empty.empty());
  // Appending to a list that was read goes on at its end.
  Kintrovash::List readOnly(a.head());
  readOnly.addInt("five", 5);
  EXPECT_TRUE(a.getInt("five", value));
  EXPECT_EQ(value, 5);
}

TEST_F(KintrovashTest, RunsBindTheListAndNeverThrow) {
  std::string name = templateFile("% FOR part IN .parts TAGGED kind IN LOOP\n&kind: &part\n% END LOOP;\n");
  Kintrovash::List parts;
  parts.addInt("wheel", 4);
  parts.addInt("gun", 1);
  Kintrovash::List vehicle;
  vehicle.addList("parts", parts);
  EXPECT_EQ(run(name, vehicle), 0);
  EXPECT_EQ(mOut.str(), "wheel: 4\ngun: 1\n");
  // The variable that held the bound list is cleared when the run ends, so it does not keep the
  // caller's cells.
  EXPECT_EQ(kint::speclistVariable()->mB.mObject, nullptr);
  // A list file that is missing or malformed gives an empty list and the
  // reasons; the next read works.
  Kintrovash::List list;
  std::ostringstream errors;
  EXPECT_FALSE(list.readFile("lists/absent.lst", errors));
  EXPECT_TRUE(list.empty());
  EXPECT_NE(errors.str().find("Can't read file lists/absent.lst."), std::string::npos);
  file("lists/cut.lst", "(a => 1, b => (c => \"unfinished");
  EXPECT_FALSE(list.readFile("lists/cut.lst", errors));
  file("lists/good.lst", "(a => 1)");
  // The same list object is read into again after two failures. The cut file ended inside a string
  // and two open parentheses, and none of that state may reach this read.
  EXPECT_TRUE(list.readFile("lists/good.lst", errors));
  int value = 0;
  EXPECT_TRUE(list.getInt("a", value));
}

TEST_F(KintrovashTest, TraceLettersAndEmbeddingCleanups) {
  // Nothing in the test calls run(); constructing the counter is enough for it to be called, and
  // the count checks that this happens once.
  struct Counter : kint::Cleanup<kint::kEmbeddingCleanups> {
    void run() override { ++mRuns; }
    int mRuns = 0;
  } counter;
  std::ostringstream trace;
  std::string name = templateFile("x\n");
  {
    // The inner scope destroys the language before the checks, as the empty file dictionary
    // depends on its destructor.
    Kintrovash language;
    language.setTrace(trace, "ce");
    EXPECT_EQ(language.runTemplate(name, Kintrovash::List(), mOut, mErr), 0);
  }
  EXPECT_EQ(counter.mRuns, 1);
  EXPECT_NE(trace.str().find(" Compile template " + name + "\n"), std::string::npos);
  EXPECT_NE(trace.str().find(" Finish  template " + name + "\n"), std::string::npos);
  EXPECT_NE(trace.str().find(" Enter template " + name + "\n"), std::string::npos);
  EXPECT_NE(trace.str().find(" Exit  template " + name + "\n"), std::string::npos);
  EXPECT_EQ(kint::fileDictSize(), 0u);  // the destructor freed the cached templates
  // The option letters are set through a free function, not through the language object, and the
  // fixture's TearDown makes no call for them, so the test clears them itself.
  kint::setOptionLetters("");
}

}  // namespace
