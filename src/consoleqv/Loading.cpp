/*
 * Switches the loading state through one named flag, which drawLoadingFrame checks before it
 * draws, so code that fills things can call it whether or not a load is running.
 */
#include "consoleqv/Loading.h"

#include "consoleqv/ConsoleShellHost.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/MouseCursor.h"
#include "util/NamedValueTable.h"

namespace {
const char* const kLoadingFlag = "areLoading";
}  // namespace

void beginLoading() {
  namedFlags().set(kLoadingFlag, true);
  // The layout reacts before the action starts: the queue is not served
  // while it runs.
  Event start(EvConsoleStartLoadingUI);
  EventDispatcher::processSingleEvent(&start);
  MouseCursor::getInstance()->setVisible(false);
}

void endLoading() {
  namedFlags().set(kLoadingFlag, false);
  // Queued, so it is delivered once the queue is served again.
  EventDispatcher::addEvent(Event(EvConsoleFinishLoadingUI));
  MouseCursor::getInstance()->setVisible(true);
}

void drawLoadingFrame() {
  // A flag that was not set yet counts as off.
  const bool* loading = namedFlags().find(kLoadingFlag);
  if (loading == nullptr || !*loading) return;
  ConsoleShellHost::current().drawFrame();
}
