#ifndef QV_SCREENS_HELP_HELPSCREENMANAGER_H
#define QV_SCREENS_HELP_HELPSCREENMANAGER_H

#include "event/EventHandler.h"

#include <string>

class Button;
class PackedFile;
class DropdownList;
class TextBoxUI;
class vcButton;
struct Event;

// The console's help screen: the root "HelpLayout" with a topic list, an
// icon, a graphic and a text field. It follows which topic fits what the
// player does (HelpSelection), opens and closes the root on HelpToggle and
// Escape, shows the page picked in the list, and switches the tutorial off
// while help is open. Pages are "text/<topic>.qvh", topic in lower case:
// a title line, an icon texture, a graphic texture, then the body; each is
// read from its file whenever it is shown. It never takes an event.
//
// A help widget with the focus (the text field a page turn focuses, the
// topic list) takes every key, Escape too; so the manager also keeps a key
// handler that start-up registers before the tree: while help is shown in
// the console, Escape first makes the focused help widget let go, then goes
// on and closes help here.
class HelpScreenManager : public event::EventHandler {
public:
  static constexpr const char* kRootName = "HelpLayout";
  static constexpr const char* kHelpDirectory = "text/";
  static constexpr const char* kPageExtension = "qvh";
  static constexpr int kLineBuffer = 256;
  static constexpr int kEscape = 27;

  static HelpScreenManager* getInstance();
  static void destroyInstance();

  ~HelpScreenManager() override;
  HelpScreenManager(const HelpScreenManager&) = delete;
  HelpScreenManager& operator=(const HelpScreenManager&) = delete;

  bool handleEvent(Event& event) override;
  // The page of the current topic, else of its sender, else a failure text.
  virtual void displayHelp();
  // Loads one page into the components; false when the topic is not listed
  // or its file holds fewer than three lines.
  virtual bool loadHelpPage(const std::string& topic);
  // The page text from the file's current line to its end: a paragraph's
  // lines each end in a carriage return, a blank line gives two line feeds.
  static std::string readPageText(PackedFile& file);
  // Binds the components and lists the topics, once per program.
  void findComponents();

  // Offered events before the component tree; never takes one.
  event::EventHandler& escapeKey() { return mEscapeKey; }

  const std::string& getHelpName() const { return mHelpName; }
  const std::string& getHelpSender() const { return mHelpSender; }
  bool isHelpVisible() const { return mHelpVisible; }

private:
  class EscapeKey : public event::EventHandler {
  public:
    bool handleEvent(Event& event) override;
  };

  HelpScreenManager() = default;

  void select(const Event& event);
  void toggle(const Event& event);
  // The page's text, with Next page on only when it is longer than the box.
  void showText(const std::string& text);

  std::string mTopicListName = "HelpLayoutComponentName";
  std::string mIconName = "HelpLayoutIcon";
  std::string mCloseButtonName = "HelpLayoutCloseButton";
  std::string mNextPageButtonName = "HelpLayoutNextPageButton";
  std::string mTextFieldName = "HelpLayoutTextField";
  std::string mGraphicName = "HelpLayoutGraphic";
  DropdownList* mTopicList = nullptr;
  vcButton* mIcon = nullptr;
  Button* mCloseButton = nullptr;
  Button* mNextPageButton = nullptr;
  TextBoxUI* mTextField = nullptr;
  vcButton* mGraphic = nullptr;
  std::string mHelpName = "Welcome";
  std::string mHelpSender = "Login";
  bool mHelpVisible = false;
  bool mTutorialWasOn = false;
  EscapeKey mEscapeKey;
};

#endif
