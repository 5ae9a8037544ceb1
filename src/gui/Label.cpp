/*
 * Draws one line of text inside a box, choosing the font from the box and the text. setSize and
 * fitFontToText pick the font for the text held at that moment; setText does not, so a longer text
 * needs one of them again. Colours come from mTextColor or from the index string, and
 * mUseColorIndices says which.
 */
#include "gui/Label.h"

#include "gui/Alphabet.h"
#include "gui/ConsoleColors.h"
#include "gui/GuiDrawer.h"
#include "gui/GuiMode.h"
#include "gui/TextAlignment.h"
#include "gui/WidgetColor.h"
#include "util/NamedValueTable.h"

namespace {

constexpr float kDisabledBrightness = 0.25f;
constexpr int kBorderWidthPixels = 2;
const char* const kBorderFlag = "drawButtonBorders";

}  // namespace

Label::Label(const std::string& text, int alignment, const Color& color)
    : mText(text), mTextColor(color), mAlignment(alignment) {}

void Label::setSize(float width, float height) {
  ConsoleComponent::setSize(width, height);
  mFontSize = Alphabet::getInstance()->getFontToFitConsole(gui::truncateToInt(width), gui::truncateToInt(height),
                                                           static_cast<int>(mText.size()), 1);
}

void Label::fitFontToText() {
  const Alphabet* alphabet = Alphabet::getInstance();
  const int columns = static_cast<int>(mText.size());
  // Tries the sizes from large downwards and takes the first that fits both ways. The small size
  // is not measured, since it is the fallback anyway.
  for (int size = Alphabet::kLarge; size > Alphabet::kSmall; --size) {
    if (alphabet->cellHeight(size) <= getHeight() && alphabet->textWidth(columns, size) <= getWidth()) {
      mFontSize = size;
      return;
    }
  }
  mFontSize = Alphabet::kSmall;
}

void Label::setText(const std::string& text) {
  mText = text;
  if (mUseColorIndices) extendColorIndices();
}

void Label::setTextAndColors(const std::pair<std::string, std::string>& textAndIndices) {
  mText = textAndIndices.first;
  mColorIndices = textAndIndices.second;
  extendColorIndices();
}

void Label::setTextColor(const Color& color) {
  mTextColor = color;
  // The indices stay stored but are no longer used or extended.
  mUseColorIndices = false;
}

void Label::extendColorIndices() {
  mUseColorIndices = true;
  // With the text "abcd" and two indices 1 and 2, the indices become 1, 2, 2, 2. With none, index
  // 0 fills them; surplus indices of a shorter text are kept.
  if (mColorIndices.size() < mText.size()) {
    const char last = mColorIndices.empty() ? '\0' : mColorIndices.back();
    mColorIndices.resize(mText.size(), last);
  }
}

void Label::drawSelf() {
  Color color = mTextColor;
  // Dims the single colour; indexed colours are taken from the palette without this step.
  if (!isEnabled()) color = gui::scaleRgb(color, kDisabledBrightness);
  Alphabet* alphabet = Alphabet::getInstance();
  const float h = alphabet->cellHeight(mFontSize);
  const float w = alphabet->textWidth(static_cast<int>(mText.size()), mFontSize);
  const math::Point& at = getPosition().point();
  float x = at.x;
  float y = at.z;
  gui::alignText(mAlignment, getWidth(), getHeight(), w, h, x, y);
  if (mUseColorIndices) {
    alphabet->drawStringIndexedColors(mText, mColorIndices, ConsoleColors::getInstance()->table(), getAlpha(), x, y,
                                      mFontSize);
  } else {
    alphabet->drawString(mText, x, y, color, getAlpha(), mFontSize);
  }
  if (namedFlags().get(kBorderFlag)) {
    GuiDrawer drawer;
    drawer.drawRectangle(0.0f, 0.0f, getWidth(), getHeight(), gui::scaleAlpha(mTextColor, getAlpha()), false,
                         kBorderWidthPixels);
  }
}
