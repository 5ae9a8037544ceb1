/*
 * Turns events into edits of the text model mPeer and reports them to listeners. Mouse events are
 * handled directly, key presses go to handleKey while the component has the focus, and the rest
 * goes to handleTextEvent. A key that edits changes the model, sends MinorChange with the whole
 * text and then calls viewChanged. The read-only flag and the typing rule bind the keys; text
 * events consult neither.
 */
#include "gui/EditComponent.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "gui/Clipboard.h"
#include "gui/ConsoleColors.h"
#include "gui/FontLayout.h"

#include <SDL_keysym.h>

#include <algorithm>

namespace {

// The palette indices a text may be written in: the base colours and the
// highlighted ones.
constexpr int kFirstTextColor = 1;
constexpr int kLastTextColor = 31;

}  // namespace

EditComponent::EditComponent(float width, float height, int columns, int rows, const std::string& text,
                             bool editable, bool wrapped)
    : TextComponent(width, height, columns, rows, wrapped),
      mEditable(editable),
      mTextColor(static_cast<signed char>(editable ? ConsoleColors::getInstance()->yellowIndex()
                                                   : ConsoleColors::getInstance()->greenIndex())) {
  mPeer.setColor(mTextColor);
  // This bypasses setText, so its replacement of bars by line breaks does not apply to the initial
  // text.
  mPeer.setText(text);
}

void EditComponent::setText(const std::string& text) {
  std::string copy(text);
  std::replace(copy.begin(), copy.end(), '|', '\n');
  mPeer.setText(copy);
  mPeer.setCursor(0, 0);
  viewChanged();
}

void EditComponent::setTextColor(signed char index) {
  if (mEditable) return;
  if (index < 0 || index >= ConsoleColors::kBaseColors) return;
  mTextColor = index;
  mPeer.setColor(index);
}

void EditComponent::setTypingRule(CharacterTest accepts, size_t maxLength) {
  mAccepts = accepts;
  mMaxLength = maxLength;
}

// Characters are checked before the length, so a text failing both gets kRefusedCharacter. The
// selection counts as already gone: with a limit of 8 and eight characters held, three of them
// selected, three new ones fit and four give kTextFull.
int EditComponent::typingRefusal(const std::string& text) const {
  for (const char c : text) {
    if (!FontLayout::hasPrintableGlyph(c) || (mAccepts != nullptr && !mAccepts(c))) return kRefusedCharacter;
  }
  if (mMaxLength == 0) return 0;
  const size_t kept = mPeer.getText().size() - mPeer.getSelectedText().size();
  return kept + text.size() > mMaxLength ? kTextFull : 0;
}

void EditComponent::sendKeyIgnored(const std::string& refused, int reason) {
  Event ignored(EvKeyIgnoredUI, getName());
  ignored.s = refused;
  ignored.i = reason;
  sendEvent(ignored, false);
}

void EditComponent::sendMinorChange() {
  sendEvent(Event(EvMinorChange, getName(), getEventTarget(), 0, 0, 0, 0, 0.0f, getText()), false);
}

// The event is delivered before this returns, so code after a call must not assume that the text
// is still the one sent.
void EditComponent::sendMajorChange(int i) {
  sendEvent(Event(EvMajorChange, getName(), getEventTarget(), 0, 0, 0, i, 0.0f, getText()), true);
}

void EditComponent::sendLostFocus() {
  TextComponent::sendLostFocus();
  // Dropped before the commit, so that handlers of MajorChange find no selection.
  mPeer.clearSelection();
  sendMajorChange(0);
}

// Must run before the cursor moves: a selection started afterwards would be anchored at the
// destination instead of where the cursor was.
void EditComponent::shiftOrClear(const Event& event) {
  if (event.mod & kShift) {
    mPeer.startSelection();
  } else {
    mPeer.clearSelection();
  }
}

bool EditComponent::handleComponentEvent(const Event& event) {
  int row = 0;
  int col = 0;
  // Only the mouse cases may use this cell. In other events x and y can mean something else, such
  // as the column and row of EvDoSetCursor.
  cellAt(row, col, event.x, event.y);
  switch (event.type) {
    case EvMouseDownLeft:
      shiftOrClear(event);
      mPeer.setCursorInView(row, col);
      // After a plain press this anchors a new selection at the pressed cell, and moving the mouse
      // then drags the cursor end. With shift the selection begun above goes on.
      mPeer.startSelection();
      mMouseSelecting = true;
      return false;
    case EvMouseMove:
      if (mMouseSelecting) mPeer.setCursorInView(row, col);
      return false;
    case EvMouseUpLeft:
    case EvMouseUpLeftNotify:
      // Either release event ends the drag; otherwise later mouse moves would go on selecting.
      mMouseSelecting = false;
      return false;
    case EvKeyRelease:
      return false;
    case EvKeyPress:
      // handleKey claims each key but F2, so without this test an unfocused component would
      // swallow keys meant for another.
      if (!hasFocus()) return false;
      return handleKey(event);
    default:
      return handleTextEvent(event);
  }
}

bool EditComponent::handleTextEvent(const Event& event) {
  switch (event.type) {
    case EvDoSetText:
      setText(event.s);
      sendMinorChange();
      return true;
    case EvDoSetCursor:
      if (event.i == 0) {
        mPeer.setCursor(event.y, event.x);
      } else {
        mPeer.moveCursor(event.y, event.x);
      }
      viewChanged();
      return true;
    case EvDoSelectText:
      if (event.i == 0) {
        // Clearing first makes startSelection set a fresh anchor at the cursor rather than go on
        // with the old selection.
        mPeer.clearSelection();
        mPeer.startSelection();
      } else {
        // Anchor at the start and cursor at the end select the whole text.
        mPeer.setSelectionAnchor(0, 0);
        cursorToEnd();
        viewChanged();
      }
      return true;
    case EvDoReplaceSel:
      mPeer.insertText(event.s);
      sendMinorChange();
      viewChanged();
      return true;
    case EvDoAppendText: {
      // insertText replaces a selection, so it has to go before text can be added at the end.
      mPeer.clearSelection();
      cursorToEnd();
      // Any sender may name a colour; one outside the palette's text
      // colours keeps the colour the component is writing in.
      const int color = static_cast<signed char>(event.i & 0xff);
      // Zero names no colour. The low byte is read as signed, so 200 becomes -56 and is passed
      // over. An accepted colour goes to the model only; mTextColor keeps its value.
      if (event.i != 0 && color >= kFirstTextColor && color <= kLastTextColor) {
        mPeer.setColor(static_cast<signed char>(color));
      }
      mPeer.insertText(event.s);
      if (!event.s.empty()) {
        sendMinorChange();
        viewChanged();
      }
      return true;
    }
    case EvDoDeleteText:
      // Zero deletes as Backspace does, another value as Delete does.
      mPeer.deleteChar(event.i == 0);
      sendMinorChange();
      viewChanged();
      return true;
    default:
      return false;
  }
}

// The first switch holds what a read-only component may do too: moving, committing and copying.
// Commands that change the text come after the mEditable test, and a new one belongs there.
bool EditComponent::handleKey(const Event& event) {
  const int command = translateKey(event.i, event.mod);
  switch (command) {
    case kLineStart: {
      shiftOrClear(event);
      int row = 0;
      int col = 0;
      mPeer.getCursor(&row, &col);
      mPeer.setCursor((event.mod & kControl) ? 0 : row, 0);
      viewChanged();
      return true;
    }
    case kLineEnd: {
      shiftOrClear(event);
      int row = 0;
      int col = 0;
      mPeer.getCursor(&row, &col);
      // The row is changed before its length is read, so that the cursor lands at the end of the
      // last row.
      if (event.mod & kControl) row = lastRow();
      mPeer.setCursor(row, mPeer.rowLength(row));
      viewChanged();
      return true;
    }
    case kLeft:
      shiftOrClear(event);
      mPeer.cursorLeft();
      viewChanged();
      return true;
    case kRight:
      shiftOrClear(event);
      mPeer.cursorRight();
      viewChanged();
      return true;
    case kUp:
    case kPageUp:
    case kDown:
    case kPageDown:
      sendKeyIgnored();
      return true;
    case SDLK_F2:
      return false;
    case kEnter:
      sendMajorChange(1);
      return true;
    case kCopy: {
      const std::string selected = mPeer.getSelectedText();
      // An empty selection leaves the clipboard as it was.
      if (!selected.empty()) Clipboard::getInstance().put(selected);
      return true;
    }
    default:
      break;
  }
  if (!mEditable) {
    sendKeyIgnored();
    return true;
  }
  switch (command) {
    case SDLK_BACKSPACE:
    case kDelete:
      mPeer.deleteChar(command == SDLK_BACKSPACE);
      sendMinorChange();
      viewChanged();
      return true;
    case kCut: {
      const std::string selected = mPeer.getSelectedText();
      if (!selected.empty()) {
        Clipboard::getInstance().put(selected);
        mPeer.deleteSelection();
        sendMinorChange();
        viewChanged();
      }
      return true;
    }
    case kPaste: {
      // With neither a character test nor a limit the paste goes in unchecked, line breaks
      // included. Once either is set, a single line break refuses the whole paste, as it has no
      // printable glyph.
      const std::string pasted = Clipboard::getInstance().get();
      // A paste is taken whole or not at all: never cut or changed unseen.
      const int refusal = (mAccepts != nullptr || mMaxLength != 0) ? typingRefusal(pasted) : 0;
      if (refusal != 0) {
        sendKeyIgnored(pasted, refusal);
        return true;
      }
      mPeer.insertText(pasted);
      if (!pasted.empty()) {
        sendMinorChange();
        viewChanged();
      }
      return true;
    }
    case kClear:
      // The cursor goes home first so that it does not point past the emptied text.
      mPeer.setCursor(0, 0);
      mPeer.setText(std::string());
      sendMinorChange();
      viewChanged();
      return true;
    default:
      // A key the fonts cannot show is refused, not drawn as a blank.
      if (event.s.empty()) {
        sendKeyIgnored();
        return true;
      }
      // Just the first character is tested, because it is the only one inserted below.
      if (const int refusal = typingRefusal(event.s.substr(0, 1))) {
        sendKeyIgnored(event.s, refusal);
        return true;
      }
      mPeer.insertChar(event.s[0]);
      sendMinorChange();
      viewChanged();
      return true;
  }
}
