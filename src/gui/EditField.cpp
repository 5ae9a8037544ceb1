#include "gui/EditField.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "gui/Alphabet.h"
#include "gui/ConsoleColors.h"
#include "gui/TextBorder.h"

namespace {
// How bright an editable field's border is while the keys go elsewhere.
constexpr float kIdleBorderShade = 0.45f;
}  // namespace

EditField::EditField(float width, float height, int columns, const std::string& text, bool editable)
    : EditComponent(width, height, columns, 1, text, editable, false) {}

bool EditField::hasFocus() const { return mKeepFocus || EditComponent::hasFocus(); }

void EditField::takeFocus() {
  if (!mKeepFocus) EditComponent::takeFocus();
}

void EditField::loseFocus() {
  if (!mKeepFocus) EditComponent::loseFocus();
}

void EditField::sendGotFocus() {
  if (!mKeepFocus) EditComponent::sendGotFocus();
}

void EditField::sendLostFocus() {
  if (mKeepFocus) return;
  EditComponent::sendLostFocus();
  mPeer.scrollColumns(-mPeer.scrollColumn());
}

bool EditField::handleComponentEvent(const Event& event) {
  if (event.type == EvKeyPress) {
    if (!hasFocus()) return false;
    if (translateKey(event.i, event.mod) == kEnter) {
      sendMajorChange(1);
      loseFocus();
      return true;
    }
  }
  return EditComponent::handleComponentEvent(event);
}

void EditField::drawSelf() {
  const float alpha = getAlpha();
  ConsoleColors* colors = ConsoleColors::getInstance();
  std::vector<Color>& palette = colors->table();
  // Bright only where the keys go: an editable field without the focus
  // has a dim border, so that no field looks as if it took the keys when
  // another has them.
  const bool takesKeys = !mEditable || hasFocus();
  Color border = takesKeys ? colors->faded(mTextColor, alpha) : ConsoleColors::darkened(mTextColor, kIdleBorderShade);
  if (!takesKeys) border.setAlpha(colors->faded(mTextColor, alpha).getAlpha());
  gui::drawTextBorder(*this, border);
  const float x = getPosition().point().x;
  const float y = getPosition().point().z;
  Alphabet* text = Alphabet::getInstance();
  text->drawStringIndexedColors(mPeer.getVisibleRowText(0), mPeer.getVisibleRowColors(0), palette, alpha, x, y,
                                mFontSize);
  if (mEditable && hasFocus()) {
    int row = 0;
    int col = 0;
    mPeer.getCursorInView(&row, &col);
    text->drawCaret(row, col, x, y, palette.at(static_cast<size_t>(ConsoleColors::getInstance()->whiteIndex())),
                    alpha, mFontSize);
  }
}
