#ifndef QV_GUI_COMMANDCONSOLE_H
#define QV_GUI_COMMANDCONSOLE_H

// The game's command console: a command line with an arrow button at its
// right end and, while open, a results box above them that shows the
// lines typed and everything the command system prints. Typed lines run at
// once through the command processor, Tab (and space) completes a command
// word, and the DoDisplayConsoleString events anyone sends are appended to
// the results. Closed, the line shows the last line printed.
//
// The line says what is true now. A failure or refusal (said with
// sayFailure) stays until the player's next press of a key or a mouse
// button, and nothing else said in the action that caused it covers it;
// any line said in an earlier action goes when the screen or the player
// changes (the match left brings the scenario screen back). A line longer
// than the field is shortened there, with its whole text in the results.
//
// The console's own box is the command row; the results box lies above
// it, outside it, so a creator gives the console the row's height and
// places it at the bottom of the area it covers.
#include "gui/Button.h"
#include "gui/PopupComposite.h"
#include "gui/EditField.h"
#include "gui/TextBoxUI.h"
#include "util/RCPtr.h"

#include <cstdint>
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
  // The parts placed again; the field's columns may have changed.
  void layoutParts() override;

  RCPtr<TextBoxUI> results() const { return mResults; }
  RCPtr<EditField> commandField() const { return mCommandField; }
  Button* button() const { return mButton.get(); }
  // The whole text of the line, which the closed field may show shortened.
  const std::string& lastLine() const { return mLastLine; }
  bool lineIsFailure() const { return mLineFailure; }
  bool isOpen() const { return mOpen; }

  void open();
  void close();

  // Queues the text for the console's line (and its results), from any
  // screen: a refusal says why there, and the success that answers it
  // puts its own line in its place.
  static void say(const std::string& text);
  // The same for a failure or a refusal.
  static void sayFailure(const std::string& text);

  // The end a line too long for the field is shown with.
  static constexpr const char* kShortenedEnd = "...";

private:
  void openPopup() override { open(); }
  void closePopup() override { close(); }
  bool handleKeyPress(const Event& event);
  bool handleMajorChange(const Event& event);
  void execute();
  void display(const Event& event);
  void showMouseCoords(const Event& event);
  // The line's rules: a failure from an earlier action goes, and with
  // scopeChanged (another screen, another player) any line from one.
  void forgetStaleLine(bool scopeChanged);
  void setLine(const std::string& line, bool failure);
  // The closed field shows the line, shortened to the field's columns.
  void showLine();
  static uint32_t playerActions();
  // An event the console makes: its name as sender, no target.
  Event ownEvent(int type, int i, const std::string& s, int x = 0, int y = 0) const;

  RCPtr<TextBoxUI> mResults;
  RCPtr<EditField> mCommandField;
  RCPtr<Button> mButton;
  std::string mLastLine;
  bool mLineFailure = false;
  // The player action the line was said in.
  uint32_t mLineAction = 0;
  bool mOpen = false;
};

#endif
