#ifndef QV_GUI_COMMANDCONSOLE_H
#define QV_GUI_COMMANDCONSOLE_H

// The game's command console: a command line with an arrow button at its
// right end and, while open, a results box above them that shows the
// lines typed and everything the command system prints. Typed lines run at
// once through the command processor, Tab (and space) completes a command
// word, and the DoDisplayConsoleString events anyone sends are appended to
// the results. Closed, the line shows the last line printed.
//
// The console's own box is the command row; the results box lies above
// it, outside it, so a creator gives the console the row's height and
// places it at the bottom of the area it covers.
#include "gui/Button.h"
#include "gui/PopupComposite.h"
#include "gui/EditField.h"
#include "gui/TextBoxUI.h"
#include "util/RCPtr.h"

#include <string>

class CommandConsole : public PopupComposite {
public:
  // Rows that stay above a new message; earlier ones are dropped.
  static constexpr int kKeptRows = 200;

  // Width by height is the open console's whole area; btnWidth is the
  // row's height and btnHeight the button's width; columns by rows is the
  // results box's text grid.
  CommandConsole(float width, float height, float btnWidth, float btnHeight, int columns, int rows);
  ~CommandConsole() override;

  ConsoleComponent* focusedComponent() override;
  ConsoleComponent* focusedComponentConst() override { return focusedComponent(); }
  bool handleComponentEvent(const Event& event) override;
  bool acceptsFocus() const override { return true; }

  RCPtr<TextBoxUI> results() const { return mResults; }
  RCPtr<EditField> commandField() const { return mCommandField; }
  Button* button() const { return mButton.get(); }
  const std::string& lastLine() const { return mLastLine; }
  bool isOpen() const { return mOpen; }

  void open();
  void close();

  // Queues the text for the console's line (and its results), from any
  // screen: a refusal says why there, and the success that answers it
  // puts its own line in its place.
  static void say(const std::string& text);

private:
  void openPopup() override { open(); }
  void closePopup() override { close(); }
  bool handleKeyPress(const Event& event);
  bool handleMajorChange(const Event& event);
  void execute();
  void display(const Event& event);
  void showMouseCoords(const Event& event);
  // An event the console makes: its name as sender, no target.
  Event ownEvent(int type, int i, const std::string& s, int x = 0, int y = 0) const;

  RCPtr<TextBoxUI> mResults;
  RCPtr<EditField> mCommandField;
  RCPtr<Button> mButton;
  std::string mLastLine;
  bool mOpen = false;
};

#endif
