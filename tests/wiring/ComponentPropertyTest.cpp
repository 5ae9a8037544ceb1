/*
 * Checks the properties of a component, each described by one text with parts between slashes:
 * name, data type, controller, value and range. Parsing fills the fields as far as it gets and
 * logs one line when something is wrong. Later changes touch only the initial value, which is held
 * to the range, and a document restores only that value. So the description must be parsed first,
 * and the stored value is then read into the property. The last test covers which data types may
 * be copied to which.
 */
#include "wiring/ComponentProperty.h"
#include "wiring/support/WiringFixture.h"

namespace {

using qvtest::WiringTest;

class ComponentPropertyTest : public WiringTest {};

// What one description gives: the parse result, every field, and the log
// line it writes (empty: none).
struct Parsed {
  const char* description;
  bool ok;
  // '?' stands for a type that was not recognised, and 'r' is the controller a property has until
  // one is read. A failed row shows in this way how far the parse came.
  char type;
  char controller;
  const char* value;  // default and initial value
  const char* min;
  const char* max;
  // Unless the description gives them, the steps follow from the type and range: a float range of
  // 10 gets 0.1 and 1.0, one of 100 gets 1.0 and 5.0. An int range of 5 gets 1.0 for both, as
  // whole numbers allow no smaller step.
  const char* smallStep;
  const char* largeStep;
  // The mark $!$ in front of the value turns this off. It is cut from the value, and the property
  // is no longer configurable, though still writable.
  bool init;
  bool writable;
  bool configurable;
  const char* logLine;
};

TEST_F(ComponentPropertyTest, DescriptionsParseIntoTheirFields) {
  const Parsed cases[] = {
      {"speed/f/s/5/0/100", true, 'f', 's', "5", "0", "100", "1.0", "5.0", true, true, true, ""},
      {"gain/f/s/0.5/0/1", true, 'f', 's', "0.5", "0", "1", "0.1", "1.0", true, true, true, ""},
      {"gain/f/s/0.5/0/10", true, 'f', 's', "0.5", "0", "10", "0.1", "1.0", true, true, true, ""},
      {"count/i/s/3/0/5", true, 'i', 's', "3", "0", "5", "1.0", "1.0", true, true, true, ""},
      {"count/i/s/3/0/50", true, 'i', 's', "3", "0", "50", "1.0", "5.0", true, true, true, ""},
      {"count/i/s/3/0/50/2/10/99", true, 'i', 's', "3", "0", "50", "2", "10", true, true, true, ""},
      {"fire/n/n", true, 'n', 'n', "", "", "", "", "", true, true, false, ""},
      {"status/s/r/ignored", true, 's', 'r', "", "", "", "", "", true, false, false, ""},
      {"label/s/t/hello", true, 's', 't', "hello", "", "", "", "", true, true, true, ""},
      {"power/f/s/$!$50/0/100", true, 'f', 's', "50", "0", "100", "1.0", "5.0", false, true, false, ""},
      {"mark/s/t/$!$", true, 's', 't', "", "", "", "", "", false, true, false, ""},
      {"a//f/s", false, 'f', 's', "", "", "", "", "", true, true, true,
       "Warn: PropertySlot::readProperty(a//f/s): Not enough entries in writable property."},
      {"a/float/s/1/0/2", false, '?', 'r', "", "", "", "", "", true, false, false,
       "PropertySlot::readProperty(a/float/s/1/0/2): Invalid datatype in property."},
      {"a/f/q/1/0/2", false, 'f', 'r', "", "", "", "", "", true, false, false,
       "PropertySlot::readProperty(a/f/q/1/0/2): Invalid controller type in property."},
      {"x/b/c/1", false, 'b', 'c', "1", "", "", "", "", true, true, true,
       "PropertySlot::readProperty(x/b/c/1): Not enough entries in property string."},
      {"lonely/f", false, '?', 'r', "", "", "", "", "", true, false, false,
       "PropertySlot::readProperty(lonely/f): Not enough entries in property string."},
      // The generated vehicle code uses the name as a member name.
      {"max-speed/f/s/1/0/2", false, '?', 'r', "", "", "", "", "", true, false, false,
       "PropertySlot::readProperty(max-speed/f/s/1/0/2): Invalid property name."},
      {"end/f/s/1/0/2", false, '?', 'r', "", "", "", "", "", true, false, false,
       "PropertySlot::readProperty(end/f/s/1/0/2): Invalid property name."},
  };
  for (const Parsed& c : cases) {
    SCOPED_TRACE(c.description);
    mLog.clear();
    // A fresh property for each row, since a failed parse leaves some fields untouched and they
    // must show their defaults.
    ComponentProperty property;
    EXPECT_EQ(property.readProperty(c.description), c.ok);
    // In "a//f/s" the empty part is skipped, so f and s are still found as type and controller,
    // and the warning is about the missing value.
    EXPECT_EQ(property.getDataType().getLetter(), c.type);
    EXPECT_EQ(property.getController(), c.controller);
    EXPECT_EQ(property.getDefaultValue(), c.value);
    EXPECT_EQ(property.getInitialValue(), c.value);
    EXPECT_EQ(property.getRangeMin(), c.min);
    EXPECT_EQ(property.getRangeMax(), c.max);
    EXPECT_EQ(property.getSmallStep(), c.smallStep);
    EXPECT_EQ(property.getLargeStep(), c.largeStep);
    EXPECT_EQ(property.getInit(), c.init);
    EXPECT_EQ(property.isWritable(), c.writable);
    EXPECT_EQ(property.isConfigurable(), c.configurable);
    if (c.logLine[0] == '\0') {
      EXPECT_EQ(mLog.text(), "");
    } else {
      ASSERT_EQ(mLog.lines().size(), 1u);
      EXPECT_NE(mLog.lines()[0].find(c.logLine), std::string::npos) << mLog.text();
    }
  }
}

TEST_F(ComponentPropertyTest, ErrorsAndWarningsUseTheirLetters) {
  // Captures with the letter for errors alone, so the warning of the first description must not
  // show up and the one line is the error of the second.
  qvtest::LogCapture errorsOnly("e");
  ComponentProperty property;
  property.readProperty("a//f/s");  // a warning: not written without 'w'
  property.readProperty("a/float/s/1/0/2");
  EXPECT_EQ(errorsOnly.lines().size(), 1u);
  EXPECT_TRUE(errorsOnly.contains("Invalid datatype")) << errorsOnly.text();
}

TEST_F(ComponentPropertyTest, InitialValuesAreClampedOrRefused) {
  ComponentProperty speed("speed/f/s/5/0/100");
  // Without clamping, a value out of range is refused and the old one stays. With clamping, it
  // moves to the nearer end and the call succeeds.
  EXPECT_FALSE(speed.setInitialValue("150", false));
  EXPECT_EQ(speed.getInitialValue(), "5");
  EXPECT_TRUE(speed.setInitialValue("150", true));
  EXPECT_EQ(speed.getInitialValue(), "100");
  EXPECT_TRUE(speed.setInitialValue("-3", true));
  EXPECT_EQ(speed.getInitialValue(), "0");
  // Comparisons with NaN are false, so a test for "above the maximum" would let it pass. The check
  // has to ask whether the value is within the range.
  EXPECT_FALSE(speed.setInitialValue("nan", false)) << "no number is not at most the maximum";
  EXPECT_TRUE(speed.setInitialValue("42.5", false));
  EXPECT_EQ(speed.getInitialValue(), "42.5");
  EXPECT_FLOAT_EQ(speed.getInitialValueFloat(), 42.5f);
  EXPECT_EQ(speed.getDefaultValue(), "5") << "the default never changes";

  ComponentProperty count("count/i/s/3/0/50");
  EXPECT_TRUE(count.setInitialValue("51", true));
  EXPECT_EQ(count.getInitialValue(), "50");
  // The range test sees 0, which fits 0 to 50, but the text is stored as it was typed. With a
  // minimum of 1 it would be refused.
  EXPECT_TRUE(count.setInitialValue("many", false)) << "no number parses as 0, inside the range";
  EXPECT_EQ(count.getInitialValue(), "many");

  ComponentProperty label("label/s/t/hello");
  EXPECT_TRUE(label.setInitialValue("any text at all", false));
  EXPECT_EQ(label.getInitialValue(), "any text at all");
  ComponentProperty flag("flag/b/c/1/0/1");
  EXPECT_TRUE(flag.setInitialValue("7", false)) << "booleans get no range test";
}

TEST_F(ComponentPropertyTest, TheDocumentTakesBackOnlyTheInitialValue) {
  ComponentProperty written("speed/f/s/5/0/100");
  written.setInitialValue("80", false);
  const qvtest::ListFile file = qvtest::throughFile(written.toDictionary());
  // The range is a list of two strings without names, so minimum and maximum are told apart by
  // their order alone.
  EXPECT_EQ(file.printed.signature(), "name:s type:s controller:s initialValue:s noInit:i range:l");
  EXPECT_EQ(file.printed.find("range")->signature(), ":s :s");
  ComponentProperty read("speed/f/s/5/0/100");
  read.fromDictionary(file.list);
  EXPECT_EQ(read, written);

  // A stored value beyond the range is clamped.
  ComponentProperty narrow("speed/f/s/5/0/50");
  // The stored 80 is held against this property's own maximum of 50, not against the range 0 to
  // 100 in the file.
  narrow.fromDictionary(file.list);
  EXPECT_EQ(narrow.getInitialValue(), "50");

  // Hidden and read-only properties have no range: they come back empty.
  for (const char* description : {"fire/n/n", "status/s/r"}) {
    ComponentProperty hidden(description);
    const qvtest::ListFile stored = qvtest::throughFile(hidden.toDictionary());
    ComponentProperty back(description);
    // Puts in a value first, so that the empty text afterwards must come from reading the
    // document.
    back.setInitialValue("left over", false);
    back.fromDictionary(stored.list);
    EXPECT_EQ(back.getInitialValue(), "") << description;
  }

  // A property without initialisation is stored with noInit 1.
  ComponentProperty power("power/f/s/$!$50/0/100");
  // noInit is the opposite of getInit(), so the mark in the description becomes a 1 here.
  int noInit = 0;
  EXPECT_TRUE(qvtest::throughFile(power.toDictionary()).list.getInt("noInit", noInit));
  EXPECT_EQ(noInit, 1);
}

TEST_F(ComponentPropertyTest, DescriptionTextsComeFromTheCatalogue) {
  EXPECT_EQ(ComponentProperty("speed/f/s/5/0/100").getDescriptionText(), "speed: 5");
  // Strings are shown in quotes, numbers without.
  EXPECT_EQ(ComponentProperty("label/s/t/hello").getDescriptionText(), "label: 'hello'");
}

TEST_F(ComponentPropertyTest, ADescriptionIsWrittenBackWithoutMarkOrSteps) {
  // Parsing the written text again would not restore the steps 2 and 10: the defaults for a range
  // of 50, 1.0 and 5.0, would take their place.
  EXPECT_EQ(ComponentProperty("count/i/s/3/0/50/2/10").writeDescription(), "count/i/s/3/0/50");
  // The $!$ mark is lost as well, so a property parsed from this text would be initialised and
  // configurable again.
  EXPECT_EQ(ComponentProperty("power/f/s/$!$50/0/100").writeDescription(), "power/f/s/50/0/100");
  EXPECT_EQ(ComponentProperty("status/s/r").writeDescription(), "status/s/r");
  EXPECT_EQ(ComponentProperty("label/s/t/hi").writeDescription(), "label/s/t/hi");
}

TEST(PropertyDataType, CopyingFollowsTheValueKinds) {
  // A data type made without a letter is unknown, and it can be copied nowhere, not even into a
  // string.
  const PropertyDataType f('f'), s('s'), n('n'), unknown;
  EXPECT_TRUE(unknown.isUnknown());
  EXPECT_TRUE(f.canCopyTo(s)) << "a number goes into a string";
  EXPECT_FALSE(s.canCopyTo(f)) << "a string goes into no number";
  EXPECT_TRUE(s.canCopyTo(s));
  EXPECT_FALSE(f.canCopyTo(n)) << "an action holds no value";
  EXPECT_FALSE(unknown.canCopyTo(s));
  // Booleans count as numbers, although setInitialValue applies no range to them.
  EXPECT_TRUE(PropertyDataType('b').isNumeric());
  EXPECT_FALSE(n.hasValue());
}

}  // namespace
