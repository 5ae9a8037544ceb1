/*
 * Builds the dropdown from a button, a field and a list, each wrapped in a part that computes its
 * place from the owner's current size. Opening and closing both go through showList, which changes
 * the button, the list's visibility and the overall height together. The dropdown holds the
 * keyboard focus and lends it to the list for each key. Changes of the selection come back as
 * events from the list, which update the field and are passed on to the owner. Selection made by a
 * direct call updates the field in the same call.
 */
#include "gui/DropdownList.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "gui/Button.h"
#include "gui/ConsoleColors.h"
#include "gui/EditField.h"
#include "gui/GuiDrawer.h"
#include "gui/GuiMode.h"
#include "gui/ListBox.h"
#include "gui/TextBorder.h"
#include "util/ErrorLog.h"

#include <algorithm>

namespace {

constexpr int kEscape = 27;
constexpr int kArrowUp = 1;
constexpr int kArrowDown = 2;
constexpr float kBackgroundOpacity = 0.9f;
constexpr int kOutlineWidth = 2;

// The vertical GUI coordinate goes into the point's z; its y stays 0.
math::Position at(float x, float y) {
  return math::Position(math::Point(x, 0.0f, y), math::Vector(1, 0, 0), math::Vector(0, 0, 1));
}

// The dropdown's parts: the top row (field and button, rowHeight high, the
// button buttonWidth wide at the right end) and the list below it.
class DropdownPart : public EmbeddedComponent {
public:
  DropdownPart(ConsoleComponent* component, float rowHeight, float buttonWidth)
      : EmbeddedComponent(component, ConsoleComponent::DrawSelfFunctor(component)),
        mRowHeight(rowHeight),
        mButtonWidth(buttonWidth) {}

protected:
  float mRowHeight;
  float mButtonWidth;
};

class EmbeddedButton : public DropdownPart {
public:
  using DropdownPart::DropdownPart;
  void place(CompositeComponent& owner) override {
    // The button ends at the owner's right edge and the field stops where it begins: an owner 200
    // wide with a button 20 wide puts the button at 180 and makes the field 180 wide.
    getComponent()->setPosition(at(owner.getWidth() - mButtonWidth, 0.0f));
    getComponent()->setSize(mButtonWidth, mRowHeight);
  }
};

class EmbeddedEditField : public DropdownPart {
public:
  using DropdownPart::DropdownPart;
  void place(CompositeComponent& owner) override {
    getComponent()->setPosition(at(0.0f, 0.0f));
    getComponent()->setSize(owner.getWidth() - mButtonWidth, mRowHeight);
  }
};

// The field and the list each draw their border a margin outside their
// box: the list starts two margins below the top row, so that both borders
// lie on one line between the field's text and the list's first row.
constexpr float kListGap = 2.0f * gui::kTextBorderMargin;

class EmbeddedListBox : public DropdownPart {
public:
  using DropdownPart::DropdownPart;
  void place(CompositeComponent& owner) override {
    getComponent()->setPosition(at(0.0f, mRowHeight + kListGap));
    // An owner no higher than the row plus the gap leaves no room for the list, as when the
    // dropdown is closed; the clamp keeps the height from going negative.
    getComponent()->setSize(owner.getWidth(), std::max(0.0f, owner.getHeight() - mRowHeight - kListGap));
  }
};

}  // namespace

DropdownList::DropdownList(float width, float height, float btnWidth, float btnHeight, int columns, int rows)
    : mOpenHeight(gui::truncateToInt(height)), mClosedHeight(gui::truncateToInt(btnHeight)) {
  const int green = ConsoleColors::getInstance()->greenIndex();
  mButton = RCPtr<Button>(new Button(kArrowDown, ConsoleColors::darkened(green, 0.5f),
                                     ConsoleColors::darkened(green, 0.75f), Color(green)));
  addComponent("button", new EmbeddedButton(mButton.get(), btnWidth, btnHeight));
  mEditField = RCPtr<EditField>(new EditField(width, height, columns, std::string(), false));
  addComponent("editfield", new EmbeddedEditField(mEditField.get(), btnWidth, btnHeight));
  mListBox = RCPtr<ListBox>(new ListBox(width, height, columns, rows));
  addComponent("listbox", new EmbeddedListBox(mListBox.get(), btnWidth, btnHeight));
  // The list starts hidden and the height closed, matching the down arrow the button was made
  // with; showList keeps these three in step afterwards.
  mListBox->setHidden(true);
  CompositeComponent::setSize(width, static_cast<float>(mClosedHeight));
}

DropdownList::~DropdownList() = default;

int DropdownList::addItem(const std::string& key, const std::string& text) { return mListBox->addItem(key, text); }
int DropdownList::addItem(const std::string& text) { return mListBox->addItem(text); }
int DropdownList::itemCount() const { return mListBox->itemCount(); }
int DropdownList::selectedIndex() const { return mListBox->selectedIndex(); }
std::string DropdownList::itemText(int index) const { return mListBox->itemText(index); }
std::string DropdownList::itemKey(int index) const { return mListBox->itemKey(index); }
std::string DropdownList::selectedText() const { return itemText(selectedIndex()); }
std::string DropdownList::selectedKey() const { return itemKey(selectedIndex()); }

// The field holds its own copy of the text, so methods that change the selection in the list must
// call this afterwards or the field would show the old item.
void DropdownList::showSelectedText() { mEditField->setText(selectedText()); }

void DropdownList::deleteItem(int index) {
  mListBox->deleteItem(index);
  showSelectedText();
}

void DropdownList::clear() {
  mListBox->clear();
  mEditField->setText(std::string());
}

void DropdownList::selectItem(int index) {
  mListBox->selectItem(index);
  showSelectedText();
}

bool DropdownList::selectItemWithText(const std::string& text) {
  // When no item matches, the field keeps what it showed.
  if (!mListBox->selectItemWithText(text)) return false;
  mEditField->setText(text);
  return true;
}

bool DropdownList::selectItemWithKey(const std::string& key) {
  if (!mListBox->selectItemWithKey(key)) return false;
  showSelectedText();
  return true;
}

void DropdownList::openList() { showList(true); }
void DropdownList::closeList() { showList(false); }

// Sets every piece of the state outright instead of flipping it, so opening an open list or
// closing a closed one does no harm.
void DropdownList::showList(bool open) {
  mButton->setToggled(open);
  mButton->setArrow(open ? kArrowUp : kArrowDown);
  if (findPart(RCPtr<ConsoleComponent>(mListBox.get())) == nullptr) {
    ErrorLog::suspend("DropdownList", open ? 136 : 147, "ecp");
  } else {
    mListBox->setHidden(!open);
  }
  // Calls the base version, since the dropdown's own setSize ignores the height it is given.
  CompositeComponent::setSize(getWidth(), static_cast<float>(open ? mOpenHeight : mClosedHeight));
}

void DropdownList::setSize(float width, float) {
  // The list's hidden flag is what tells open from closed here, so a new layout width does not
  // change the state.
  const bool open = !mListBox->isHidden();
  CompositeComponent::setSize(width, static_cast<float>(open ? mOpenHeight : mClosedHeight));
}

void DropdownList::drawSelf() {
  const float alpha = getAlpha();
  Color background(0, 0, 0);
  // At full opacity the background's alpha is 0.9 * 255 = 229.5, cut to 229, so a little of what
  // lies behind shows through.
  background.setAlpha(static_cast<unsigned>(gui::truncateToInt(alpha * kBackgroundOpacity * 255.0f)));
  drawBackground(background);
  // The parts go over the background and the outline over the parts; drawn earlier, the button
  // would cover it.
  CompositeComponent::drawSelf();
  Color outline = ConsoleColors::darkened(ConsoleColors::getInstance()->greenIndex(), 0.5f);
  outline.setAlpha(static_cast<unsigned>(gui::truncateToInt(alpha * static_cast<float>(outline.getAlpha()))));
  GuiDrawer drawer;
  drawer.drawRectangle(getWidth() - mButton->getWidth(), 0.0f, getWidth(), mButton->getHeight(), outline, false,
                       kOutlineWidth);
}

bool DropdownList::keepsFocusOnGotFocus(const std::string& sender) {
  // The focus stays only when looking up the sender's name yields this dropdown. An empty sender
  // is turned away before the lookup.
  return !sender.empty() && componentWithNameConst(sender) == this;
}

bool DropdownList::handleComponentEvent(const Event& event) {
  switch (event.type) {
    case EvKeyPress:
      if (!hasFocus()) return false;
      if (event.i == kEscape) {
        closeList();
        takeFocus();
        return true;
      }
      // The list gets the focus for just this one key and the dropdown takes it back, so that the
      // next key passes the hasFocus test above. The key counts as taken whatever the list
      // answers.
      mListBox->takeFocus();
      mListBox->handleComponentEvent(event);
      takeFocus();
      return true;
    case EvMinorChange:
      if (!namesEqual(event.sender, mListBox->getName())) return false;
      // The field follows the selection while the list stays open; the text goes out as a queued
      // event, and the owner is then told through passOn.
      sendEvent(Event(EvDoSetText, getName(), mEditField->getName(), 0, 0, 0, selectedIndex(), 0.0f, selectedText()),
                false);
      passOn(event);
      break;
    case EvMajorChange:
      if (namesEqual(event.sender, mListBox->getName())) {
        // A final choice gives up the focus and closes the list before the change is passed on.
        loseFocus();
        closeList();
        passOn(event);
      } else if (namesEqual(event.sender, mButton->getName())) {
        followButton(*mButton);
      }
      break;
    case EvGotFocus:
      followFocus(event);
      // Returns false so that the event is not claimed here, and skips the composite's handling.
      return false;
    case EvDoAddItem:
    case EvDoDeleteItem:
    case EvDoClear:
    case EvDoSetFocus:
    case EvDoSelectItem:
      // These act on the items, so the list handles them directly and its answer is returned
      // without asking the composite.
      return mListBox->handleComponentEvent(event);
    case EvDoLoseFocus:
      loseFocus();
      closeList();
      break;
    default:
      break;
  }
  // Cases that end in break still get the composite's own handling.
  return CompositeComponent::handleComponentEvent(event);
}
