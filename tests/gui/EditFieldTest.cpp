// The edit fields: typing, the keys, selection by keys and mouse, the text
// events, the clipboard and the focus road of Enter.

#include "WidgetFixture.h"
#include "gui/Clipboard.h"
#include "gui/ConsoleEditField.h"
#include "gui/EditField.h"
#include "util/ConsoleCommand.h"
#include "util/RCPtr.h"

#include <SDL_keysym.h>

#include <vector>

using qvtest::WidgetTest;

namespace {

// The fixture owns the field through a counted pointer. Call makeField before the other helpers,
// which use the pointer unchecked; calling it again replaces the field with a fresh one.
struct EditFieldTest : WidgetTest {
  // A 20-column field at the origin, named, opaque.
  EditField* makeField(const std::string& text, bool editable) {
    field = RCPtr<EditField>(new EditField(2000.0f, 300.0f, 20, text, editable));
    field->setName("Field");
    field->setAlpha(1.0f);
    return field.get();
  }
  void focus() {
    field->takeFocus();
    // Throws away the events that taking the focus queues, so the next check sees only what the
    // test itself caused.
    queued();
  }
  std::string selected() const { return field->getPeer().getSelectedText(); }

  RCPtr<EditField> field;
};

TEST_F(EditFieldTest, AReadOnlyFieldRefusesTypingButCopiesAndTakesTextEvents) {
  makeField("fixed", false);
  focus();
  // The key counts as handled even though it is refused: the result is true, the text stays, and
  // the refusal is told by an event.
  EXPECT_TRUE(field->handleComponentEvent(key(SDLK_q, "q")));
  EXPECT_EQ(field->getText(), "fixed");
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"KeyIgnoredUI"});

  field->handleComponentEvent(textEvent(EvDoSelectText, 1, ""));
  // Empties the clipboard first, so "fixed" can only have come from the copy.
  Clipboard::getInstance().put("");
  EXPECT_TRUE(field->handleComponentEvent(key(SDLK_c, "", TextComponent::kControl)));
  EXPECT_EQ(Clipboard::getInstance().get(), "fixed");
  EXPECT_TRUE(queued().empty()) << "copying is allowed";

  // Being read-only stops typing, not text events: the text is replaced and a minor change carries
  // the new one.
  EXPECT_TRUE(field->handleComponentEvent(textEvent(EvDoSetText, 0, "changed")));
  EXPECT_EQ(field->getText(), "changed");
  const std::vector<Event> events = queued();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EvMinorChange);
  EXPECT_EQ(events[0].sender, "Field");
  EXPECT_EQ(events[0].s, "changed");
}

TEST_F(EditFieldTest, SetTextKeepsTheFirstLineAndPutsTheCursorAtTheStart) {
  makeField("", true);
  field->handleComponentEvent(textEvent(EvDoSetText, 0, "one|two"));
  EXPECT_EQ(field->getText(), "one");
  // Starting at -1 makes the check fail if getCursor writes nothing, since 0 is the expected
  // answer.
  int row = -1;
  int col = -1;
  field->getPeer().getCursor(&row, &col);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
}

TEST_F(EditFieldTest, AppendedTextTakesItsColourOnlyFromThePalette) {
  struct Case {
    int i;
    int expected;
  };
  // 15 is yellow; 0 keeps the colour; values outside 1 to 31 keep it too.
  const Case cases[] = {{15, 15}, {0, 13}, {0x40, 13}, {32, 13}, {-1, 13}, {0x100 + 14, 14}};
  // Only the low byte of i counts: 0x100 + 14 is 270, yet it gives colour 14. The expected 13 is
  // the colour the field already had.
  for (const Case& c : cases) {
    makeField("ab", false);
    // Selects the "a", so that there is a selection for the append to clear.
    field->getPeer().setSelectionAnchor(0, 0);
    field->getPeer().setCursor(0, 1);
    EXPECT_TRUE(field->handleComponentEvent(textEvent(EvDoAppendText, c.i, "xy")));
    EXPECT_EQ(field->getText(), "abxy");
    EXPECT_EQ(selected(), "") << "the append clears the selection";
    // "ab" fills columns 0 and 1, so the appended "xy" sits in columns 2 and 3.
    EXPECT_EQ(field->getPeer().getColorAt(0, 2), c.expected) << "i " << c.i;
    EXPECT_EQ(field->getPeer().getColorAt(0, 3), c.expected) << "i " << c.i;
    EXPECT_EQ(queuedNames(), std::vector<std::string>{"MinorChange"});
  }
  field->handleComponentEvent(textEvent(EvDoAppendText, 15, ""));
  EXPECT_TRUE(queued().empty()) << "an empty text sends nothing";
}

TEST_F(EditFieldTest, SelectAllThenCutMovesTheTextToTheClipboard) {
  makeField("clip me", true);
  focus();
  field->handleComponentEvent(textEvent(EvDoSelectText, 1, ""));
  EXPECT_EQ(selected(), "clip me");
  int row = -1;
  int col = -1;
  field->getPeer().getCursor(&row, &col);
  // Selecting all leaves the cursor behind the last of the seven characters.
  EXPECT_EQ(col, 7);
  EXPECT_TRUE(field->handleComponentEvent(key(SDLK_x, "", TextComponent::kControl)));
  EXPECT_EQ(field->getText(), "");
  EXPECT_EQ(Clipboard::getInstance().get(), "clip me");
}

TEST_F(EditFieldTest, ShiftHomeSelectsBackToTheLineStart) {
  makeField("abcdefgh", true);
  focus();
  // Column 5 lies between "e" and "f". Shift keeps that end fixed while Home moves the cursor to
  // 0, so columns 0 to 4 are selected.
  field->getPeer().setCursor(0, 5);
  field->handleComponentEvent(key(SDLK_HOME, "", TextComponent::kShift));
  EXPECT_EQ(selected(), "abcde");
}

TEST_F(EditFieldTest, TheMouseSelectsAndShiftPressExtends) {
  makeField("abcdefghijkl", true);
  // The press fixes one end at column 3 and the moves drag the other. The end column is not
  // included: 3 to 7 selects columns 3 to 6, "defg".
  field->handleComponentEvent(mouseAtCell(EvMouseDownLeft, *field, 0, 3));
  field->handleComponentEvent(mouseAtCell(EvMouseMove, *field, 0, 5));
  field->handleComponentEvent(mouseAtCell(EvMouseMove, *field, 0, 7));
  field->handleComponentEvent(mouseAtCell(EvMouseUpLeft, *field, 0, 7));
  EXPECT_EQ(selected(), "defg");
  field->handleComponentEvent(mouseAtCell(EvMouseMove, *field, 0, 10));
  EXPECT_EQ(selected(), "defg") << "moves after the release select nothing";
  // With shift the press keeps the old fixed end at column 3 and moves only the other, so columns
  // 3 to 8 are selected.
  field->handleComponentEvent(mouseAtCell(EvMouseDownLeft, *field, 0, 9, TextComponent::kShift));
  EXPECT_EQ(selected(), "defghi");
}

TEST_F(EditFieldTest, EnterCommitsAtOnceThenLeavesTheFieldAtItsStart) {
  makeField("", true);
  focus();
  // The 33 characters are typed one by one because the cursor must end up behind them to scroll a
  // 20-column view; a set-text event would leave it at the start.
  for (char c : std::string("a long line that scrolls the view")) {
    // SDL's key symbols for lower-case letters and the space equal their ASCII codes, so the
    // character serves as both key and text.
    field->handleComponentEvent(key(c, std::string(1, c)));
  }
  // Without a scrolled view here, the check for column 0 at the end would prove nothing.
  ASSERT_GT(field->getPeer().scrollColumn(), 0);
  queued();
  // Queued events and events delivered at once are kept apart, so both records are emptied before
  // Enter.
  delivered.events.clear();
  EXPECT_TRUE(field->handleComponentEvent(key(SDLK_RETURN)));
  ASSERT_EQ(delivered.events.size(), 2u) << "both commits are delivered before the key press returns";
  EXPECT_EQ(delivered.events[0].type, EvMajorChange);
  // The commit with 1 is Enter's own; the one with 0 comes from losing the focus, which Enter
  // causes next.
  EXPECT_EQ(delivered.events[0].i, 1);
  EXPECT_EQ(delivered.events[0].s, "a long line that scrolls the view");
  EXPECT_EQ(delivered.events[1].type, EvMajorChange);
  EXPECT_EQ(delivered.events[1].i, 0);
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"LostFocus"});
  EXPECT_FALSE(field->hasFocus());
  EXPECT_EQ(field->getPeer().scrollColumn(), 0);
}

TEST_F(EditFieldTest, KeysAFieldDoesNotUse) {
  makeField("text", true);
  EXPECT_FALSE(field->handleComponentEvent(key(SDLK_a, "a"))) << "not focused";
  EXPECT_EQ(field->getText(), "text");
  focus();
  // Up and Down are consumed but reported as ignored, while F2 below is not taken at all and sends
  // nothing.
  EXPECT_TRUE(field->handleComponentEvent(key(SDLK_UP)));
  EXPECT_TRUE(field->handleComponentEvent(key(SDLK_DOWN)));
  EXPECT_EQ(queuedNames(), (std::vector<std::string>{"KeyIgnoredUI", "KeyIgnoredUI"}));
  EXPECT_FALSE(field->handleComponentEvent(key(SDLK_F2)));
  EXPECT_TRUE(queued().empty());
}

TEST_F(EditFieldTest, AKeyTheFontsCannotShowIsRefusedWithItsText) {
  makeField("J", true);
  focus();
  // Puts the cursor behind the "J", so the "r" typed at the end is added after it.
  field->getPeer().setCursor(0, 1);
  // u with diaeresis as its Latin-1 byte, a control character, and a key
  // whose character has no byte at all.
  for (const char* text : {"\xfc", "\x16", ""}) {
    // The key symbol is the same each time; the text that comes with it decides the refusal, and
    // the event hands that text back even when it is empty.
    EXPECT_TRUE(field->handleComponentEvent(key(SDLK_WORLD_28, text)));
    const std::vector<Event> events = queued();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EvKeyIgnoredUI);
    EXPECT_EQ(events[0].s, text);
  }
  EXPECT_TRUE(field->handleComponentEvent(key(SDLK_r, "r")));
  EXPECT_EQ(field->getText(), "Jr");
}

bool digitsOnly(char c) { return c >= '0' && c <= '9'; }

// A field with a typing rule refuses as typed what it cannot hold, saying
// which refusal it was; nothing is cut or changed unseen.
TEST_F(EditFieldTest, ATypingRuleRefusesKeysAndPastesAsTheyComeAndSaysWhy) {
  makeField("12", true);
  // The rule has two parts, a test for each character and a greatest length, here four.
  field->setTypingRule(digitsOnly, 4);
  focus();
  field->getPeer().setCursor(0, 2);
  const struct {
    const char* typed;
    int reason;  // 0: taken
    const char* text;
  } keys[] = {
      {"a", EditComponent::kRefusedCharacter, "12"},
      {"é", EditComponent::kRefusedCharacter, "12"},
      {"3", 0, "123"},
      {"4", 0, "1234"},
      {"5", EditComponent::kTextFull, "1234"},
      {"x", EditComponent::kRefusedCharacter, "1234"},
  };
  // The rows build on each other: each starts from the text the row before left. On the full field
  // "5" is refused for length but "x" for its character, so the character test comes first.
  for (const auto& k : keys) {
    EXPECT_TRUE(field->handleComponentEvent(key(SDLK_WORLD_28, k.typed)));
    const std::vector<Event> events = queued();
    ASSERT_EQ(events.size(), 1u) << k.typed;
    EXPECT_EQ(events[0].type, k.reason == 0 ? EvMinorChange : EvKeyIgnoredUI) << k.typed;
    if (k.reason != 0) {
      EXPECT_EQ(events[0].i, k.reason) << k.typed;
      EXPECT_EQ(events[0].s, k.typed);
    }
    EXPECT_EQ(field->getText(), k.text) << k.typed;
  }
  // A full field still takes a key that replaces its selection.
  field->getPeer().setSelectionAnchor(0, 3);
  // Selects the "4" in column 3. Replacing one character keeps the length at four, so the limit is
  // not exceeded.
  field->getPeer().setCursor(0, 4);
  EXPECT_TRUE(field->handleComponentEvent(key(SDLK_9, "9")));
  EXPECT_EQ(field->getText(), "1239");
  queued();

  // A paste is taken whole or refused whole.
  field->handleComponentEvent(textEvent(EvDoSetText, 0, "1"));
  queued();
  // Setting the text left the cursor at the start; pasting there would put the digits before the
  // "1".
  field->getPeer().setCursor(0, 1);
  // "2a" fails on its second character and "2345" would make five characters. In neither case is
  // the part that would fit inserted.
  for (const char* pasted : {"2a", "2345"}) {
    Clipboard::getInstance().put(pasted);
    EXPECT_TRUE(field->handleComponentEvent(key(SDLK_v, "", TextComponent::kControl)));
    const std::vector<Event> events = queued();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EvKeyIgnoredUI);
    EXPECT_EQ(events[0].s, pasted);
    EXPECT_EQ(field->getText(), "1");
  }
  // One character plus three is exactly the limit, which is still allowed.
  Clipboard::getInstance().put("234");
  EXPECT_TRUE(field->handleComponentEvent(key(SDLK_v, "", TextComponent::kControl)));
  EXPECT_EQ(field->getText(), "1234");
  // The screen's own text is not held to the rule.
  field->handleComponentEvent(textEvent(EvDoSetText, 0, "screen text"));
  EXPECT_EQ(field->getText(), "screen text");
}

TEST_F(EditFieldTest, PastingNothingDeletesTheSelectionSilently) {
  makeField("keep this", true);
  focus();
  field->getPeer().setSelectionAnchor(0, 4);
  // Columns 4 to 8 hold the space and "this", so "keep" remains without a trailing space.
  field->getPeer().setCursor(0, 9);
  Clipboard::getInstance().put("");
  EXPECT_TRUE(field->handleComponentEvent(key(SDLK_v, "", TextComponent::kControl)));
  EXPECT_EQ(field->getText(), "keep");
  EXPECT_TRUE(queued().empty());
}

TEST_F(EditFieldTest, KeepFocusHoldsTheFocusWithoutEvents) {
  makeField("", true);
  // Turning this on gives the field the focus at once, without takeFocus. From then on neither
  // loseFocus nor Enter takes it away.
  field->setKeepFocus(true);
  EXPECT_TRUE(field->hasFocus());
  field->loseFocus();
  field->takeFocus();
  EXPECT_TRUE(field->handleComponentEvent(key(SDLK_RETURN)));
  EXPECT_TRUE(field->hasFocus());
  std::vector<std::string> names = queuedNames();
  EXPECT_EQ(names, std::vector<std::string>{}) << "no focus events while kept";
}

TEST_F(EditFieldTest, ReadOnlyColourMustBeAPaletteBaseColour) {
  makeField("", false);
  // 16 is just past the base colours. A refused index leaves the colour as it was, 13, instead of
  // being clamped.
  for (int index : {16, 40, -1}) {
    field->setTextColor(static_cast<signed char>(index));
    EXPECT_EQ(field->getTextColor(), 13) << index;
  }
  field->setTextColor(2);
  EXPECT_EQ(field->getTextColor(), 2);
  field->setEditable(true);
  // 4 would be accepted on a read-only field, so it is being editable that makes the setter leave
  // the colour at 2.
  field->setTextColor(4);
  EXPECT_EQ(field->getTextColor(), 2) << "editable fields keep their colour";
}

// A command that echoes its words back, joined, and counts its runs.
class EchoCommand : public ConsoleCommand {
public:
  EchoCommand() : ConsoleCommand("echofield") {}
  std::string executeArgs(const Words& words) override {
    ++runs;
    std::string reply = "said";
    // Word 0 is the command's own name, so the echo begins at 1.
    for (size_t i = 1; i < words.size(); ++i) reply += " " + words[i];
    return reply + "\nsecond line\n";
  }
  std::string getUsage() override { return "echofield words\n"; }
  int runs = 0;
};

TEST_F(EditFieldTest, AConsoleFieldRunsItsTextAsACommandOnEnterAndWhenItLosesTheFocus) {
  // The field is never handed this object; it finds the command by the name typed. Declared before
  // the console, it is also destroyed after it.
  EchoCommand echo;
  RCPtr<ConsoleEditField> console(new ConsoleEditField(2000.0f, 300.0f, 40));
  console->setName("Console");
  EXPECT_EQ(console->getText(), "console command:");
  EXPECT_TRUE(console->isEditable());
  console->takeFocus();
  queued();
  // Clears the prompt the field starts with, which would otherwise become part of the command.
  console->handleComponentEvent(textEvent(EvDoSetText, 0, ""));
  queued();
  for (const char* letters : {"e", "c", "h", "o", "f", "i", "e", "l", "d", " ", "h", "i"}) {
    console->handleComponentEvent(key(letters[0], letters));
  }
  EXPECT_EQ(console->getText(), "echofield hi");
  // A commit is delivered at once, never queued: both lists are read.
  const auto majorChanges = [this](const std::vector<Event>& events) {
    // Collects the i of each commit, which tells an Enter commit, 1, from a lost-focus commit, 0.
    std::vector<int> values;
    for (const Event& event : events) {
      if (event.type == EvMajorChange) values.push_back(event.i);
    }
    return values;
  };
  delivered.events.clear();
  EXPECT_TRUE(console->handleComponentEvent(key(SDLK_RETURN)));
  EXPECT_EQ(echo.runs, 1);
  EXPECT_EQ(console->getText(), "said hi") << "the reply's first line in place of the command";
  EXPECT_TRUE(console->hasFocus()) << "enter keeps the focus";
  EXPECT_EQ(majorChanges(delivered.events), std::vector<int>{}) << "enter runs the text and commits nothing";
  EXPECT_EQ(majorChanges(queued()), std::vector<int>{});

  // Losing the focus commits as any field does, then runs the text again,
  // whatever it is.
  console->handleComponentEvent(textEvent(EvDoSetText, 0, "echofield bye"));
  // Forgets earlier deliveries, so the single 0 expected below can only come from loseFocus.
  delivered.events.clear();
  console->loseFocus();
  EXPECT_EQ(majorChanges(delivered.events), std::vector<int>{0});
  queued();
  EXPECT_EQ(echo.runs, 2);
  EXPECT_EQ(console->getText(), "said bye");
  // Unfocused, enter is not its to take.
  EXPECT_FALSE(console->handleComponentEvent(key(SDLK_RETURN)));
  EXPECT_EQ(echo.runs, 2);
}

}  // namespace
