/*
 * Turns events into the console's help screen. A selection event only stores a topic and its
 * sender; no page is read for it until a toggle opens the root, when the topic is tried as a page
 * name and then the sender. A pick in the topic list arrives as a major change and goes through
 * the same page loader at once. The widgets are looked up on the first event, and their pointers
 * are tested before use because a lookup may give null. The nested Escape handler shares no fields
 * with the manager and asks the component tree whether help is on show.
 */
#include "screens/help/HelpScreenManager.h"

#include "consoleqv/ConsoleShellHost.h"
#include "assets/AssetTree.h"
#include "assets/PackedFile.h"
#include "consoleqv/tutorial/TutorialStateMachine.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/Button.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "gui/TextBoxUI.h"
#include "gui/vcButton.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
#include "world/GameMode.h"

#include <set>
#include <vector>

namespace {
HelpScreenManager* sManager = nullptr;
// Program-wide, as the topic list lives as long as the tree.
bool sComponentsFound = false;
// Which senders' offers are taken: empty takes every one.
std::string sSelectionContext;

const char* const kHelpFolder = "text";
const char* const kScenarioScreenMode = "ScenarioMode";

bool endsWith(const std::string& text, const std::string& end) {
  // The size test comes first because the subtraction is unsigned: with a text shorter than the
  // ending it would wrap to a huge position.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void trace(char letter, const std::string& text) {
  if (ErrorLog::isEnabled(letter)) ErrorLog::printString(text);
}

std::string pagePath(std::string topic) {
  // Page files are named in lower case, so "Welcome" becomes "text/welcome.qvh".
  toLowerCase(topic);
  return std::string(HelpScreenManager::kHelpDirectory) + topic + "." + HelpScreenManager::kPageExtension;
}

// One line of at most 255 characters, with its line feed when it had one.
bool readLine(PackedFile& file, std::string& line) {
  char buffer[HelpScreenManager::kLineBuffer];
  // On failure the caller's string is left as it was, so a title read from a file without lines
  // stays empty.
  if (file.getline(buffer, sizeof buffer) != 1) return false;
  line = buffer;
  return true;
}

std::string trimmed(std::string text) {
  trimString(text);
  return text;
}

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\r\n") == std::string::npos; }
}  // namespace

HelpScreenManager* HelpScreenManager::getInstance() {
  if (sManager == nullptr) sManager = new HelpScreenManager;
  return sManager;
}

void HelpScreenManager::destroyInstance() {
  delete sManager;
  sManager = nullptr;
  // The next instance starts with null widget pointers. Were this flag left true, findComponents
  // would return at once and they would stay null.
  sComponentsFound = false;
  sSelectionContext.clear();
}

// The key handler is a member and dies with the manager, so the dispatcher must let go of it
// first.
HelpScreenManager::~HelpScreenManager() { EventDispatcher::removeHandler(&mEscapeKey); }

bool HelpScreenManager::EscapeKey::handleEvent(Event& event) {
  if (event.type != EvKeyPress || event.i != kEscape) return false;
  if (ConsoleShellHost::current().getGameMode() != GameMode::kInConsole) return false;
  ComponentTree* tree = ComponentTree::getInstance();
  bool visible = false;
  if (!tree->getRootActiveState(kRootName, visible) || !visible) return false;
  // Keys go to the top root only: a focused widget elsewhere never sees them.
  if (tree->topActiveRegion().get() != tree->regionWithName(kRootName) || tree->focusedComponent() == nullptr)
    return false;
  // As a click beside the widgets: the focused one lets go (an open topic
  // list closes).
  Event letGo(EvDoLoseFocus);
  // Handed straight to the tree, not queued, so that the focus is dealt with before this same key
  // press travels on.
  tree->handleEvent(letGo);
  return false;
}

void HelpScreenManager::findComponents() {
  if (sComponentsFound) return;
  ComponentTree* tree = ComponentTree::getInstance();
  mTopicList = tree->crucialComponentPtrWithName<DropdownList>(mTopicListName);
  mIcon = tree->crucialComponentPtrWithName<vcButton>(mIconName);
  mCloseButton = tree->crucialComponentPtrWithName<Button>(mCloseButtonName);
  mNextPageButton = tree->crucialComponentPtrWithName<Button>(mNextPageButtonName);
  mTextField = tree->crucialComponentPtrWithName<TextBoxUI>(mTextFieldName);
  mGraphic = tree->crucialComponentPtrWithName<vcButton>(mGraphicName);
  if (mTopicList != nullptr) {
    mTopicList->clear();
    // The set holds each path once and in sorted order, so topics are added by path, not by title.
    std::set<std::string> files;
    AssetTree::getInstance()->findMatchingFiles(kHelpFolder, kPageExtension, files);
    for (const std::string& path : files) {
      PackedFile file;
      file.open(path);
      std::string title;
      readLine(file, title);
      file.close();
      std::vector<std::string> parts;
      splitPath(path, parts);
      // The topic is the third part of the split path, so splitPath must give at least three parts
      // for each file found.
      std::string topic = parts[2];
      // loadHelpPage looks topics up in lower case, so the keys must be stored that way.
      toLowerCase(topic);
      mTopicList->addItem(topic, trimmed(title));
    }
  }
  // Set even when a widget was not found, so the search and the reading of titles are not repeated
  // on each event.
  sComponentsFound = true;
}

bool HelpScreenManager::loadHelpPage(const std::string& topic) {
  std::string key = topic;
  toLowerCase(key);
  // Selecting the row is also the test that the topic is listed, so no file is opened for an
  // unknown topic. The page is then applied as it is read: when the third line is missing, the
  // icon has already changed though the result is false.
  if (mTopicList == nullptr || !mTopicList->selectItemWithKey(key)) return false;
  PackedFile file;
  file.open(pagePath(key));
  if (file.eof()) return false;
  std::string line;
  if (!readLine(file, line)) return false;  // the title
  if (!readLine(file, line)) return false;
  if (mIcon != nullptr) mIcon->setStateTexture(0, trimmed(line));
  if (!readLine(file, line)) return false;
  if (mGraphic != nullptr) mGraphic->setStateTexture(0, trimmed(line));
  showText(readPageText(file));
  file.close();
  return true;
}

void HelpScreenManager::showText(const std::string& text) {
  if (mTextField == nullptr) return;
  mTextField->setText(text);
  // Next page turns only a page longer than the box.
  if (mNextPageButton != nullptr) {
    // The comparison is strict: 21 rows in a box of height 20 turn the button on, 20 rows turn it
    // off.
    mNextPageButton->setEnabled(mTextField->getPeer().rowCount() > mTextField->getPeer().getHeight());
  }
}

std::string HelpScreenManager::readPageText(PackedFile& file) {
  std::string text;
  std::string line;
  while (readLine(file, line)) {
    const size_t crlf = line.find("\r\n");
    // Only the carriage return goes; the line feed stays in the line. So the lines "One\r\n",
    // "\r\n" and "Two" give "One\n\r", then "\n\n", then "Two\r".
    if (crlf != std::string::npos) line.erase(crlf, 1);
    if (isBlank(line)) {
      text += "\n\n";
    } else {
      text += line;
      text += '\r';
    }
  }
  return text;
}

void HelpScreenManager::displayHelp() {
  trace('H', "Displaying help for: " + mHelpName + ", " + mHelpSender);
  // Until a selection is taken, the names are the defaults "Welcome" and "Login", so
  // text/welcome.qvh is tried before text/login.qvh.
  if (loadHelpPage(mHelpName) || loadHelpPage(mHelpSender)) return;
  trace('e', "Help failed on '" + mHelpName + "' AND '" + mHelpSender);
  showText("Couldn't even find the help for " + mHelpName + " or " + mHelpSender +
           " -- are you sure Quintaver is installed properly?");
}

void HelpScreenManager::select(const Event& event) {
  const std::string& sender = event.sender;
  // The Scenarios screen's modes (the screen and each category of it) are
  // the screen on show: their offers are always taken, so that a page of the
  // screen left before never stays. On that screen only its own offers
  // follow.
  const bool scenarioScreen = endsWith(sender, kScenarioScreenMode);
  if (sender == "OptionsQuit") {
    // The context changes before the test below, so this sender's own offer passes it. Afterwards
    // an offer from a sender that matches no branch here is ignored.
    sSelectionContext = "OptionsQuit";
  } else if (scenarioScreen) {
    // This is not the sender's full name; the scenario modes pass the test through scenarioScreen
    // instead.
    sSelectionContext = "Scenario";
  } else if (sender == "VehicleMode" || sender == "ComponentMode" || sender == "WiringMode") {
    // An empty context lets this offer through and also later ones from senders not named here.
    sSelectionContext.clear();
  }
  if (scenarioScreen || sSelectionContext.empty() || sSelectionContext == sender) {
    mHelpName = event.s;
    mHelpSender = sender;
    trace('H', "HelpSelection: " + mHelpName + ", " + mHelpSender);
  } else {
    trace('H', "Ignoring HelpSelection: " + event.s + ", " + sender);
  }
}

void HelpScreenManager::toggle(const Event& event) {
  if (ConsoleShellHost::current().getGameMode() != GameMode::kInConsole) return;
  // Escape comes here as a key press, whose text is not a topic, so only a real toggle may replace
  // the stored names.
  if (event.type == EvHelpToggle && !event.s.empty()) {
    mHelpName = event.s;
    mHelpSender = event.sender;
  }
  ComponentTree* tree = ComponentTree::getInstance();
  // The tree's answer overwrites mHelpVisible, so the toggle starts from the root's actual state
  // even if something else switched it.
  const bool foundLayout = tree->getRootActiveState(kRootName, mHelpVisible);
  if (!foundLayout) ErrorLog::suspend(__FILE__, __LINE__, "foundLayout");
  TutorialStateMachine* tutorial = TutorialStateMachine::getInstance();
  if (!mHelpVisible) {
    // The page is filled in before the root is switched on, so help does not open on the page
    // shown before.
    displayHelp();
    tree->setRootActiveState(kRootName, true);
    mHelpVisible = true;
    mTutorialWasOn = tutorial->isOn();
    if (mTutorialWasOn) tutorial->setOn(false);
  } else {
    tree->setRootActiveState(kRootName, false);
    mHelpVisible = false;
    // The tutorial comes back only if it was on when help opened; one the player had off stays
    // off.
    if (mTutorialWasOn) tutorial->setOn(true);
  }
}

bool HelpScreenManager::handleEvent(Event& event) {
  findComponents();
  switch (event.type) {
    case EvHelpSelection:
      select(event);
      break;
    case EvHelpToggle:
      toggle(event);
      break;
    case EvKeyPress:
      // Without the mHelpVisible test, Escape would open help as well as close it.
      if (event.i == kEscape && mHelpVisible) toggle(event);
      break;
    case EvMajorChange:
      // A page picked here does not change mHelpName, so opening help again goes back to the
      // stored topic.
      if (mTopicList != nullptr && compareStringsNoCase(event.sender, mTopicList->getName()) == 0 &&
          !loadHelpPage(event.s)) {
        const std::string failure = XMsg("HELPFAILURE", xarg("helpname", event.s)).str();
        trace('e', failure);
        showText(failure);
      }
      break;
    default:
      break;
  }
  return false;
}
