/*
 * Adapts the drag cursor's member draw to the plain function pointer the console takes, looking
 * the singleton up at each call.
 */
#include "construction/ConstructionInstall.h"

#include "consoleqv/Console.h"
#include "construction/DragCursor.h"
#include "construction/ProxyFinder.h"

namespace {

void drawDragCursor() { DragCursor::getInstance()->draw(); }

}  // namespace

namespace construction {

void install() {
  Console::setDragCursorDrawer(&drawDragCursor);
  ProxyFinder::install();
}

}  // namespace construction
