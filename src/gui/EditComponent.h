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

protected:
  // KeyIgnoredUI: the component refused an input; a refused character's
  // text goes with it.
  void sendKeyIgnored(const std::string& refused = std::string());
  // The key table of a focused component.
  bool handleKey(const Event& event);

  bool mEditable;
  signed char mTextColor;
  bool mMouseSelecting = false;

private:
  bool handleTextEvent(const Event& event);
  // With shift a selection starts (or goes on) at the cursor; without, it
  // is cleared.
  void shiftOrClear(const Event& event);
};

#endif
