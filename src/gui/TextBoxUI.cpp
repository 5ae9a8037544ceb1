/*
 * Joins the text model to its scroll bars, keys and drawing. Key presses and bar events change the
 * model through mPeer; after a key's change viewChanged lays the parts out again, and drawSelf
 * reads the visible rows back from the model. Keys not handled here go on to EditComponent.
 */
#include "gui/TextBoxUI.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "gui/Alphabet.h"
#include "gui/ConsoleColors.h"
#include "gui/EmbeddedHScroll.h"
#include "gui/EmbeddedVScroll.h"
#include "gui/GuiMode.h"
#include "gui/TextBorder.h"
#include "gui/vcScrollBar.h"

TextBoxUI::TextBoxUI(float width, float height, int columns, int rows, const std::string& text, bool editable,
                     bool wrapped)
    : EditComponent(width, height, columns, rows, text, editable, wrapped), mVScroll(new vcScrollBar(true)) {
  const Color barColor = ConsoleColors::getInstance()->faded(mTextColor, 1.0f);
  mVScroll->setColor(barColor);
  // The horizontal bar comes first because the vertical one is given its height. For wrapped text
  // that height stays 0 and mHScroll stays null.
  if (!wrapped) {
    mHScroll = RCPtr<vcScrollBar>(new vcScrollBar(false));
    mHScroll->setColor(barColor);
    addComponent("horizontal", new EmbeddedHScroll(mHScroll.get(), &mPeer, mVScroll->getWidth()));
    mHScrollHeight = mHScroll->getHeight();
  }
  addComponent("vertical", new EmbeddedVScroll(mVScroll.get(), &mPeer, mHScrollHeight));
  fitFont(width - mVScroll->getWidth(), height - mHScrollHeight, columns, rows);
}

TextBoxUI::~TextBoxUI() = default;

void TextBoxUI::layoutParts() {
  // The model takes the room beside the bars at once: sized first to the
  // whole box, a model with more rows would scroll back to the top.
  CompositeComponent::layoutParts();
  resizeTextModel(getWidth() - mVScroll->getWidth(), getHeight() - mHScrollHeight);
}

void TextBoxUI::sendEnterMajorChange() { sendEvent(Event(EvMajorChange, getName(), getEventTarget()), true); }

bool TextBoxUI::handleComponentEvent(const Event& event) {
  // The parts get the event first; only what they leave unhandled is looked at here.
  if (CompositeComponent::handleComponentEvent(event)) return true;
  switch (event.type) {
    case EvKeyPress:
      return handleKeyPress(event);
    case EvMinorChange:
    case EvMajorChange:
      if (!namesEqual(event.target, getName())) return false;
      // The bar the player moved keeps its place; the other follows at
      // the next layout.
      if (namesEqual(event.sender, mVScroll->getName())) {
        mPeer.setVerticalScrollFraction(event.f);
      } else if (mHScroll.get() != nullptr && namesEqual(event.sender, mHScroll->getName())) {
        mPeer.setHorizontalScrollFraction(event.f);
      }
      return true;
    default:
      return EditComponent::handleComponentEvent(event);
  }
}

bool TextBoxUI::handleKeyPress(const Event& event) {
  if (!hasFocus()) return false;
  const int command = translateKey(event.i, event.mod);
  int rows = 0;
  switch (command) {
    case kUp:
      rows = -1;
      break;
    case kDown:
      rows = 1;
      break;
    case kPageUp:
      // In a view of 10 rows Page Up gives -9, one row short of a page, while Page Down gives the
      // full 10.
      rows = 1 - mPeer.getHeight();
      break;
    case kPageDown:
      rows = mPeer.getHeight();
      break;
    case kEnter:
      if (!mEditable) {
        sendKeyIgnored();
        return true;
      }
      // The break is in the model before the event is sent, so a receiver that reads the text
      // finds it there.
      mPeer.insertChar('\n');
      sendEnterMajorChange();
      viewChanged();
      return true;
    default:
      // Returns before the selection code below, so that keys passed on leave the selection as it
      // is.
      return EditComponent::handleComponentEvent(event);
  }
  // This must precede the move: the anchor has to be set at the old cursor position for the move
  // to stretch the selection from there.
  if (event.mod & kShift) {
    mPeer.startSelection();
  } else {
    mPeer.clearSelection();
  }
  // A page key turns the view by the page too, so the cursor keeps its row
  // in the view (a read-only page's Next page shows the next page whole).
  if (command == kPageUp || command == kPageDown) mPeer.scrollRows(rows);
  mPeer.moveCursor(rows, 0);
  viewChanged();
  return true;
}

void TextBoxUI::drawSelf() {
  // Set on each draw because the step depends on the row count, which editing changes.
  mVScroll->setFineStep(EmbeddedVScroll::rowStep(mPeer.rowCount()));
  const float alpha = getAlpha();
  ConsoleColors* colors = ConsoleColors::getInstance();
  gui::drawTextBorder(*this, colors->faded(mTextColor, alpha));
  CompositeComponent::drawSelf();
  const float x = getPosition().point().x;
  const float y = getPosition().point().z;
  Alphabet* text = Alphabet::getInstance();
  // Top and row height are made whole numbers before they are multiplied out, so the rows are
  // evenly spaced with no rounding drift down the box.
  const int top = gui::truncateToInt(y);
  const int rowHeight = gui::truncateToInt(text->cellHeight(mFontSize));
  std::vector<Color>& palette = colors->table();
  for (int r = 0; r < mPeer.getHeight(); ++r) {
    text->drawStringIndexedColors(mPeer.getVisibleRowText(r), mPeer.getVisibleRowColors(r), palette, alpha, x,
                                  static_cast<float>(top + r * rowHeight), mFontSize);
  }
  // The caret is placed by its cell within the view, so it is drawn only while the cursor is
  // inside it, and only where typing can change the text.
  if (mEditable && hasFocus() && mPeer.isCursorVisible()) {
    int row = 0;
    int col = 0;
    mPeer.getCursorInView(&row, &col);
    text->drawCaret(row, col, x, y, palette.at(static_cast<size_t>(colors->whiteIndex())), alpha, mFontSize);
  }
}
