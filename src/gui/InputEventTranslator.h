#ifndef QV_GUI_INPUTEVENTTRANSLATOR_H
#define QV_GUI_INPUTEVENTTRANSLATOR_H

// The first stage of the component tree's event handling: it addresses
// mouse events to the component under the pointer, reports the pointer
// entering and leaving components (MouseMoveFlyover before
// MouseMoveFlyoff), broadcasts the button notifications, and takes the
// focus away when a button event lands on no component, which it then
// reports handled. Pixel coordinates are left as they came.
#include <string>

struct Event;

class InputEventTranslator {
public:
  InputEventTranslator() = default;
  virtual ~InputEventTranslator() = default;

  // Changes the event in place; true when it is to count as handled.
  virtual bool translate(Event& event);

  const std::string& getCurrentFlyover() const { return mCurrentFlyover; }

private:
  std::string mCurrentFlyover;
};

#endif
