// Compiled alone: it anchors console commands that register through file-scope objects, which a batch would link into every program that uses any file of it.
#include "gui/CommandConsole.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/Button.h"
#include "gui/ComponentTree.h"
#include "gui/ConsoleColors.h"
#include "gui/EditField.h"
#include "gui/GuiMode.h"
#include "gui/SetConsoleLogCommand.h"
#include "gui/TextBoxUI.h"
#include "util/CommandProcessor.h"
#include "util/NamedValueTable.h"
#include "util/StringUtil.h"

#include <SDL_keysym.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

constexpr int kArrowUp = 1;
constexpr int kArrowDown = 2;
// The cursor column that lies past the end of any typed line.
constexpr int kLineEndColumn = 999;
// 255 times 0.9, truncated.
constexpr int kResultsBackgroundAlpha = 229;
const char kClearResults[] = "!";
const char kShowMouseCoords[] = "showMouseCoords";

// The GUI's y goes into the point's third coordinate and the second stays zero; the two vectors
// are the axes that match x and y.
math::Position at(float x, float y) {
  return math::Position(math::Point(x, 0.0f, y), math::Vector(1, 0, 0), math::Vector(0, 0, 1));
}

// The command row's parts: rowHeight high along the console's bottom edge,
// the button buttonWidth wide at its right end.
class EmbeddedPopupButton : public EmbeddedComponent {
public:
  EmbeddedPopupButton(ConsoleComponent* button, const Color& border, float rowHeight, float buttonWidth)
      : EmbeddedComponent(button, ConsoleComponent::DrawSelfBorderFunctor(button, border)),
        mRowHeight(rowHeight),
        mButtonWidth(buttonWidth) {}
  // Measured back from the owner's right and bottom edges: with an owner 8000 by 300, a row height
  // of 300 and a button width of 300, the button lands at x 7700, y 0. It follows the owner's size
  // because place works the position out anew.
  void place(CompositeComponent& owner) override {
    getComponent()->setPosition(at(owner.getWidth() - mButtonWidth, owner.getHeight() - mRowHeight));
    getComponent()->setSize(mButtonWidth, mRowHeight);
  }

private:
  float mRowHeight;
  float mButtonWidth;
};

class EmbeddedCommandField : public EmbeddedComponent {
public:
  EmbeddedCommandField(ConsoleComponent* field, float rowHeight, float buttonWidth)
      : EmbeddedComponent(field, ConsoleComponent::DrawSelfFunctor(field)),
        mRowHeight(rowHeight),
        mButtonWidth(buttonWidth) {}
  // Takes the width the button leaves, so the two parts meet without overlapping. Both classes
  // must be given the same row height and button width for that to hold.
  void place(CompositeComponent& owner) override {
    getComponent()->setPosition(at(0.0f, owner.getHeight() - mRowHeight));
    getComponent()->setSize(owner.getWidth() - mButtonWidth, mRowHeight);
  }

private:
  float mRowHeight;
  float mButtonWidth;
};

// The results box, above the console's own box.
class EmbeddedResultsBox : public EmbeddedComponent {
public:
  // The box is kept a second time under its own type, because place needs layoutParts from it.
  // This is a plain pointer; the console's RCPtr holds the box.
  EmbeddedResultsBox(TextBoxUI* results, float resultsHeight)
      : EmbeddedComponent(results, ConsoleComponent::DrawSelfBackgroundFunctor(
                                       results, Color(0, 0, 0, kResultsBackgroundAlpha))),
        mResults(results),
        mResultsHeight(resultsHeight) {}
  void place(CompositeComponent& owner) override {
    // A negative y puts the box above the owner's top edge, its bottom touching the command row.
    mResults->setPosition(at(0.0f, -mResultsHeight));
    mResults->setSize(owner.getWidth(), mResultsHeight);
    // Comes after setSize, so the box's own parts are laid out for the new size.
    mResults->layoutParts();
  }

private:
  TextBoxUI* mResults;
  float mResultsHeight;
};

}  // namespace

CommandConsole::CommandConsole(float width, float height, float btnWidth, float btnHeight, int columns, int rows) {
  // Refers to the file whose file-scope object registers the command, so that the linker keeps it
  // in programs that use the console.
  anchorSetConsoleLogCommand();
  const int green = ConsoleColors::getInstance()->greenIndex();
  const Color half = ConsoleColors::darkened(green, 0.5f);
  mButton = RCPtr<Button>(new Button(kArrowUp, half, ConsoleColors::darkened(green, 0.75f), Color(green)));
  mButton->setDrawBorder(true);
  addComponent("button", new EmbeddedPopupButton(mButton.get(), half, btnWidth, btnHeight));
  mCommandField = RCPtr<EditField>(new EditField(width, btnHeight, columns, std::string(), false));
  addComponent("editfield", new EmbeddedCommandField(mCommandField.get(), btnWidth, btnHeight));
  const float resultsHeight = height - btnHeight;
  mResults = RCPtr<TextBoxUI>(new TextBoxUI(width, resultsHeight, columns, rows, std::string(), false, true));
  // The console starts closed, with just the command row showing, which matches mOpen's initial
  // false and the upward arrow.
  mResults->setHidden(true);
  addComponent("results", new EmbeddedResultsBox(mResults.get(), resultsHeight));
}

CommandConsole::~CommandConsole() = default;

// The console answers for its parts: while one of them holds the focus, the holder reported is the
// console itself. A caller that draws or addresses the focused component so gets the button, the
// line and the results together, not a lone field.
ConsoleComponent* CommandConsole::focusedComponent() {
  for (const RCPtr<EmbeddedComponent>& part : *this) {
    if (part->getComponent()->focusedComponentConst() != nullptr) return this;
  }
  return ConsoleComponent::focusedComponent();
}

// Making the field editable also stops showLine from writing to it, so messages that arrive while
// the player types reach the results and mLastLine without disturbing the typed text. The field
// starts empty, since until now it showed the last message.
void CommandConsole::open() {
  mButton->setToggled(true);
  mButton->setArrow(kArrowDown);
  mResults->setHidden(false);
  ConsoleColors* colors = ConsoleColors::getInstance();
  mCommandField->setTextColor(static_cast<signed char>(colors->yellowIndex()));
  mCommandField->setEditable(true);
  mCommandField->setText(std::string());
  mCommandField->takeFocus();
  mCommandField->setKeepFocus(true);
  mOpen = true;
}

// Also reached by way of EvDoLoseFocus and a MajorChange from the results box, so the button's
// toggle and arrow are set here to agree with the closed state whichever way it came about.
void CommandConsole::close() {
  mButton->setToggled(false);
  mButton->setArrow(kArrowUp);
  mResults->setHidden(true);
  // Must come before showLine, which returns at once while the field is editable; the other way
  // round the half-typed command would stay in the closed line.
  mCommandField->setEditable(false);
  mCommandField->setTextColor(static_cast<signed char>(ConsoleColors::getInstance()->greenIndex()));
  showLine();
  mCommandField->setKeepFocus(false);
  mCommandField->loseFocus();
  mOpen = false;
}

void CommandConsole::say(const std::string& text) {
  EventDispatcher::addEvent(Event(EvDoDisplayConsoleString, std::string(), std::string(), 0, 0, 0, 0, 0.0f, text));
}

// The failure mark travels in the event's mod field, where display looks for it; say sends zero
// there.
void CommandConsole::sayFailure(const std::string& text) {
  EventDispatcher::addEvent(
      Event(EvDoDisplayConsoleString, std::string(), std::string(), 0, 0, kConsoleLineFailure, 0, 0.0f, text));
}

uint32_t CommandConsole::playerActions() { return ComponentTree::getInstance()->playerActions(); }

// A line said in the current action stays. One from an earlier action stays too, unless it is a
// failure or the scope changed.
void CommandConsole::forgetStaleLine(bool scopeChanged) {
  if (mLineAction == playerActions() || (!mLineFailure && !scopeChanged)) return;
  // Nothing to clear. An empty failure still goes on to setLine, because its flag has to be reset.
  if (mLastLine.empty() && !mLineFailure) return;
  setLine(std::string(), false);
}

// Stamps the line with the current action count, which forgetStaleLine and display later compare
// with the count of the moment.
void CommandConsole::setLine(const std::string& line, bool failure) {
  mLastLine = line;
  mLineFailure = failure;
  mLineAction = playerActions();
  showLine();
}

// With 20 columns, a line of 30 characters is shown as its first 17 and the three dots. At three
// columns or fewer there is no room for text beside the dots, so the field is given the whole
// line.
void CommandConsole::showLine() {
  if (mCommandField->isEditable()) return;
  // A negative width is raised to zero before the cast, which would otherwise turn it into a huge
  // column count.
  const size_t columns = static_cast<size_t>(std::max(0, mCommandField->getPeer().getWidth()));
  const size_t end = std::char_traits<char>::length(kShortenedEnd);
  if (mLastLine.size() <= columns || columns <= end) {
    mCommandField->setText(mLastLine);
  } else {
    mCommandField->setText(mLastLine.substr(0, columns - end) + kShortenedEnd);
  }
}

void CommandConsole::layoutParts() {
  PopupComposite::layoutParts();
  // A layout can run before the constructor has made the field; there is no line to show then.
  if (mCommandField) showLine();
}

Event CommandConsole::ownEvent(int type, int i, const std::string& s, int x, int y) const {
  return Event(type, getName(), std::string(), x, y, 0, i, 0.0f, s);
}

bool CommandConsole::handleComponentEvent(const Event& event) {
  // Runs ahead of the switch, so an old failure is gone before the event itself can put up a new
  // line.
  forgetStaleLine(event.type == EvSetConsoleMode || event.type == EvLoginUserChanged);
  switch (event.type) {
    case EvKeyPress:
      return handleKeyPress(event);
    case EvMajorChange:
      if (handleMajorChange(event)) return true;
      break;
    case EvDoDisplayConsoleString:
      display(event);
      return false;
    case EvMouseDownCoords:
      showMouseCoords(event);
      return false;
    case EvGotFocus:
      followFocus(event);
      return false;
    case EvDoAddItem:
    case EvDoDeleteItem:
    case EvDoClear:
    case EvDoSetFocus:
    case EvDoSelectItem:
      // List and text requests sent to the console are meant for its results box, so the box's
      // answer is the console's answer.
      return mResults->handleComponentEvent(event);
    case EvDoLoseFocus:
      close();
      break;
    default:
      break;
  }
  return CompositeComponent::handleComponentEvent(event);
}

// Keys count only while the field has the focus. Tab and space first try completion, which edits
// the local copy of the line; comparing it with the field's text tells whether anything was
// completed. If not, a space is typed as usual and Tab is swallowed.
bool CommandConsole::handleKeyPress(const Event& event) {
  if (!mCommandField->hasFocus()) return false;
  if (event.i != SDLK_TAB && event.i != SDLK_SPACE) return mCommandField->handleComponentEvent(event);
  std::string line = mCommandField->getText();
  const std::string output = CommandProcessor::getInstance()->complete(line);
  if (line == mCommandField->getText()) {
    if (event.i == SDLK_SPACE) mCommandField->handleComponentEvent(event);
    return true;
  }
  mCommandField->setText(line);
  // The new text is longer or different, so the cursor is sent past its end for the player to type
  // on from there.
  mCommandField->handleComponentEvent(ownEvent(EvDoSetCursor, 0, std::string(), kLineEndColumn, 0));
  sendEvent(ownEvent(EvDoDisplayConsoleString, 0, output), false);
  return true;
}

// True when the event was the command field's Enter, which runs the line.
bool CommandConsole::handleMajorChange(const Event& event) {
  if (namesEqual(event.sender, mResults->getName())) {
    loseFocus();
    close();
    passOn(event);
  } else if (namesEqual(event.sender, mButton->getName())) {
    followButton(*mButton);
  } else if (namesEqual(event.sender, mCommandField->getName()) && mOpen && event.i != 0) {
    execute();
    return true;
  }
  return false;
}

// The typed line is sent before the command runs and the output after it, so the results read in
// that order. The line is copied first, so it stays intact if the command changes the field.
void CommandConsole::execute() {
  ConsoleColors* colors = ConsoleColors::getInstance();
  const std::string line = mCommandField->getText();
  sendEvent(ownEvent(EvDoDisplayConsoleString, colors->whiteIndex(), line), false);
  const std::string output = CommandProcessor::getInstance()->executeNow(line);
  sendEvent(ownEvent(EvDoDisplayConsoleString, colors->greenIndex(), output), false);
  mCommandField->setText(std::string());
  sendEvent(Event(EvCommandConsoleExecuteUI), false);
}

void CommandConsole::display(const Event& event) {
  TextBoxUI& results = *mResults;
  // A message of exactly "!" empties the results and leaves the closed line as it was.
  if (event.s == kClearResults) {
    results.handleComponentEvent(ownEvent(EvDoSetText, 0, std::string()));
    return;
  }
  // A line break for the new message, then every row more than the kept
  // rows above it goes.
  results.handleComponentEvent(ownEvent(EvDoAppendText, event.i, "\n"));
  // The order matters: the cursor goes up by the kept rows, the selection starts there, the cursor
  // moves to the start of the text, and the delete removes what lies between.
  results.handleComponentEvent(ownEvent(EvDoSetCursor, 1, std::string(), 0, -kKeptRows));
  results.handleComponentEvent(ownEvent(EvDoSelectText, 0, std::string()));
  results.handleComponentEvent(ownEvent(EvDoSetCursor, 0, std::string()));
  results.handleComponentEvent(ownEvent(EvDoDeleteText, 0, std::string()));
  std::vector<std::string> lines;
  tokenize(event.s, "\n\r", lines);
  for (const std::string& line : lines) results.handleComponentEvent(ownEvent(EvDoAppendText, event.i, line + "\n"));
  // A failure of this very action is not covered by what else it says.
  const bool failure = event.mod == kConsoleLineFailure;
  // The message is in the results by now; just the closed line is protected. If action 7 fails and
  // then also reports a success, the failure stays, while a second failure in action 7 replaces
  // the first.
  if (mLineFailure && !failure && mLineAction == playerActions()) return;
  setLine(lines.empty() ? std::string() : lines.back(), failure);
}

// Does nothing unless the flag is set. The conversion from pixels changes x and y in place, so the
// text shows GUI units.
void CommandConsole::showMouseCoords(const Event& event) {
  if (!namedFlags().get(kShowMouseCoords)) return;
  float x = static_cast<float>(event.x);
  float y = static_cast<float>(event.y);
  pixelsToGuiUnits(x, y);
  std::ostringstream text;
  text << "Mouse coords:  x = " << x << ", y = " << y;
  sendEvent(ownEvent(EvDoDisplayConsoleString, ConsoleColors::getInstance()->greenIndex(), text.str()), false);
}
