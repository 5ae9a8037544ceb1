#ifndef QV_GUI_LABEL_H
#define QV_GUI_LABEL_H

// A line of static text: the largest font that fits the box, aligned in
// it by the alignment bits (see TextAlignment.h), in one colour (a quarter
// as bright while disabled) or with one palette colour per character. It
// takes no input.
#include "gui/ConsoleComponent.h"
#include "util/Color.h"

#include <string>
#include <utility>

class Label : public ConsoleComponent {
public:
  static constexpr int kDefaultAlignment = 5;

  Label() = default;
  Label(const std::string& text, int alignment, const Color& color);
  ~Label() override = default;

  void drawSelf() override;
  bool handleComponentEvent(const Event&) override { return false; }
  // The size, then the largest font that fits the current text.
  void setSize(float width, float height) override;
  // The largest font that holds the current text in the box, for a text
  // that changes after the label is sized (a player's vehicle name); the
  // small one when none does, without the layout's fitting complaint.
  void fitFontToText();

  virtual std::string getText() const { return mText; }
  // With palette colours, new characters take the last index.
  virtual void setText(const std::string& text);
  // The text and one palette index per character (first and second).
  virtual void setTextAndColors(const std::pair<std::string, std::string>& textAndIndices);
  // One colour for the whole text again.
  void setTextColor(const Color& color);
  const Color& getTextColor() const { return mTextColor; }

  int getFontSize() const { return mFontSize; }
  bool usesColorIndices() const { return mUseColorIndices; }
  const std::string& getColorIndices() const { return mColorIndices; }

private:
  void extendColorIndices();

  std::string mText;
  Color mTextColor{0, 0, 0, 255};
  int mAlignment = kDefaultAlignment;
  bool mUseColorIndices = false;
  std::string mColorIndices;
  // The small font until the first setSize picks one.
  int mFontSize = 0;
};

#endif
