/*
 * Takes the Enter key ahead of the base field, runs the text as a command at once and overwrites
 * it with the reply; a lost focus does the same.
 */
#include "gui/ConsoleEditField.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "util/CommandProcessor.h"

ConsoleEditField::ConsoleEditField(float width, float height, int columns)
    : EditField(width, height, columns, kInitialText, true) {}

bool ConsoleEditField::handleComponentEvent(const Event& event) {
  if (event.type == EvKeyPress && hasFocus() && translateKey(event.i, event.mod) == kEnter) {
    runText();
    return true;
  }
  return EditField::handleComponentEvent(event);
}

void ConsoleEditField::sendLostFocus() {
  // The base finishes its own focus handling before the command runs.
  EditField::sendLostFocus();
  runText();
}

void ConsoleEditField::runText() {
  const std::string reply = CommandProcessor::getInstance()->executeNow(getText());
  mPeer.setText(reply);
}
