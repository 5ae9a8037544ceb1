#ifndef QV_GUI_EDITCOMPONENT_H
#define QV_GUI_EDITCOMPONENT_H

// A text component the player can edit: a cursor and a selection driven
// by keys and the mouse, typing and deleting, clipboard copy, cut and
// paste, a read-only mode with its own colour, and the text events
// (DoSetText to DoDeleteText) through which screens and layouts change the
// text. It reports edits with MinorChange (queued) and commits with
// MajorChange (delivered at once: 1 for Enter, 0 when the focus goes). It
// draws nothing itself; the single-line field and the text box do.
#include "gui/TextComponent.h"

#include <string>

struct Event;

class EditComponent : public TextComponent {
public:
  // Why KeyIgnoredUI refused a typed or pasted text (its integer): a
  // character the field's rule does not take, or no room left under the
  // field's limit.
  static constexpr int kRefusedCharacter = 1;
  static constexpr int kTextFull = 2;
  using CharacterTest = bool (*)(char);

  EditComponent(float width, float height, int columns, int rows, const std::string& text, bool editable,
                bool wrapped);
  ~EditComponent() override = default;

  bool handleComponentEvent(const Event& event) override;
  // The base's LostFocus, then the selection goes and the text is
  // committed with MajorChange 0.
  void sendLostFocus() override;

  virtual void sendMinorChange();
  virtual void sendMajorChange(int i);

  // Bars become line breaks; the cursor goes to the start. Sends nothing.
  void setText(const std::string& text);
  std::string getText() const { return mPeer.getText(); }
  void setEditable(bool editable) { mEditable = editable; }
  bool isEditable() const { return mEditable; }
  // Read-only components only; an index outside the palette's sixteen
  // base colours is refused.
  void setTextColor(signed char index);
  signed char getTextColor() const { return mTextColor; }
  // What the player may type into the field: the characters the test
  // takes (any the fonts show, when null) and at most maxLength of them
  // (no limit at 0). A key or a paste the rule refuses changes nothing and
  // is answered with KeyIgnoredUI, its text and the reason; the screen's own
  // text events are not held to the rule.
  void setTypingRule(CharacterTest accepts, size_t maxLength);

protected:
  // KeyIgnoredUI: the component refused an input; a refused character's
  // text goes with it.
  void sendKeyIgnored(const std::string& refused = std::string(), int reason = 0);
  // The key table of a focused component.
  bool handleKey(const Event& event);

  bool mEditable;
  signed char mTextColor;
  bool mMouseSelecting = false;
  CharacterTest mAccepts = nullptr;
  size_t mMaxLength = 0;

private:
  bool handleTextEvent(const Event& event);
  // 0 when the text may replace the selection as typed, else the reason
  // it may not.
  int typingRefusal(const std::string& text) const;
  // With shift a selection starts (or goes on) at the cursor; without, it
  // is cleared.
  void shiftOrClear(const Event& event);
};

#endif
