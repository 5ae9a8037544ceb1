/*
 * Fills a logic component's prototype from its class and turns mouse events on the tile into a
 * selection or a drag. A drag start asks the cursor maker for a functor, keeps it in a file-wide
 * slot, hands it to the DragCursor and then gives DragHelper a payload with the brick's name.
 * Completion and cancellation both empty the slot and the cursor. The slot is shared between
 * bricks, so it holds one drag at a time.
 */
#include "construction/LogCompBrick.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "graphics/GLCalls.h"
#include "graphics/TextureManager.h"
#include "gui/DragHelper.h"
#include "gui/GuiDrawer.h"

namespace {

RCPtr<DrawCursorFunctor> gDragFunctor;
LogCompBrick::CursorMaker gCursorMaker = nullptr;

}  // namespace

LogCompBrick::LogCompBrick(const std::string& className) : ComponentBrick(className, kSystemObject) {
  setName(namePrefix() + className);
  // The result is not checked: a class that does not load leaves a brick without a proxy. During
  // construction an override in a derived class would not run, which the qualified name makes
  // plain.
  LogCompBrick::initialize();
}

LogCompBrick::LogCompBrick(const RCPtr<VMProxy>& proxy) : ComponentBrick(proxy) { LogCompBrick::initialize(); }

LogCompBrick::~LogCompBrick() = default;

bool LogCompBrick::initialize() {
  if (!initializeClassName(&mPrototype)) return false;
  readDescription(&mPrototype);
  readTextureName(&mPrototype);
  readPropertyStrings(&mPrototype);
  readEventNames(&mPrototype);
  readPointCostAndPriority(&mPrototype);
  // A class called Timer gives its prototype the name Timer1.
  mPrototype.setName(getClassName() + "1");
  return true;
}

void LogCompBrick::select() { announceComponent(mPrototype.getPointCost(), 0.0f); }

Color LogCompBrick::tileColor() const {
  // The product is truncated: an alpha of 1.0 gives 255, and 0.5 gives 127 from 127.5. The mask
  // keeps the low eight bits.
  const int alpha = static_cast<int>(getAlpha() * 255.0f);
  return Color(255, 255, 255, alpha & 0xff);
}

void LogCompBrick::drawSelf() {
  // The texture is looked up at the first draw instead of in initialize, so making a brick asks
  // for none.
  if (mTile.getTexture() == nullptr && !mPrototype.getTextureName().empty()) {
    mTile.setTexture(TextureManager::getTexture(TextureManager::getHandle(mPrototype.getTextureName())));
  }
  graphics::glCalls().glScalef(getWidthScale(), getWidthScale(), getHeightScale());
  const Color colour = tileColor();
  if (isSelected()) {
    GuiDrawer().drawRectangle(0.0f, 0.0f, getWidth(), getHeight(), colour, false, kOutlinePixels);
  }
  // A class without a texture shows its outline only; the next frame tries
  // the texture again.
  if (mTile.getTexture() != nullptr) mTile.draw(colour, getWidth(), getHeight(), 0.0f);
}

bool LogCompBrick::handleComponentEvent(const Event& event) {
  if (namesEqual(event.target, getName())) {
    switch (event.type) {
      case EvMouseClickLeft:
        select();
        return true;
      case EvMouseDragLeftStart:
        startDrag(mPrototype, getName(), event.target);
        return true;
      case EvMouseDragLeftComplete:
      case EvMouseDragLeftCancel:
        endDrag();
        return true;
      default:
        break;
    }
  }
  // A left press ends up here, so the base toggles the highlight and reports the event as not
  // taken.
  return HoloBoxBrick::handleComponentEvent(event);
}

void LogCompBrick::setCursorMaker(CursorMaker maker) { gCursorMaker = maker; }

void LogCompBrick::startDrag(const LogicalProxy& prototype, const std::string& brickName,
                             const std::string& initiatorName) {
  gDragFunctor = gCursorMaker != nullptr ? gCursorMaker(prototype) : RCPtr<DrawCursorFunctor>();
  DragCursor::getInstance()->setFunctor(gDragFunctor);
  Event payload(EvNop);
  payload.i = kDragKind;
  payload.s = brickName;
  DragHelper::getInstance()->startValidDrag(initiatorName, payload);
}

// The slot and the DragCursor each hold a reference, so both must let go before the functor can be
// freed. The cursor's placement is left alone because a logic drag sets none.
void LogCompBrick::endDrag() {
  gDragFunctor = RCPtr<DrawCursorFunctor>();
  DragCursor::getInstance()->setFunctor(RCPtr<DrawCursorFunctor>());
}

bool LogCompBrick::hasDragFunctor() { return static_cast<bool>(gDragFunctor); }
