/*
 * Gives GUI components their shared behaviour: names compared without case, focus, event handling
 * with key bindings around it, framed drawing and hit tests. An event enters at handleEvent, which
 * settles enabled state and focus before handleComponentEvent sees it. Drawing enters at draw or
 * with another functor, and applyDrawFunctor moves the origin to the component, so the drawing
 * methods work from (0, 0). Focus changes are announced as events, and those in turn make another
 * component give up its focus.
 */
#include "gui/ConsoleComponent.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/GLCalls.h"
#include "gui/Alphabet.h"
#include "gui/GuiDrawer.h"
#include "gui/GuiMode.h"
#include "util/ErrorLog.h"
#include "util/Matrix4.h"

#include <cctype>
#include <typeinfo>

namespace {

constexpr char kNameTrace = 'n';

// The cast matters: toupper is undefined for negative values, which a plain char above 127 can
// have.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The colour's alpha times the component's opacity, truncated.
Color withOpacity(Color color, float opacity) {
  color.setAlpha(static_cast<unsigned>(gui::truncateToInt(static_cast<float>(color.getAlpha()) * opacity)));
  return color;
}

// The component's frame for geometry and text, given back on every way
// out, also when a drawing throws.
class FrameScope {
public:
  explicit FrameScope(const math::Position& position) {
    const math::Matrix4 frame(position);
    graphics::GLCalls& gl = graphics::glCalls();
    gl.glPushMatrix();
    gl.glMultMatrixf(frame.getData());
    Alphabet* text = Alphabet::getInstance();
    text->pushTranslation();
    // The vertical GUI coordinate is the position's z, here and in the hit tests.
    text->translate(position.point().x, position.point().z);
  }
  ~FrameScope() {
    Alphabet::getInstance()->popTranslation();
    graphics::glCalls().glPopMatrix();
  }
  // A copy would pop the matrix and the text translation a second time.
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;
};

}  // namespace

void ConsoleComponent::DrawSelfFunctor::operator()() { mComponent->drawSelf(); }

void ConsoleComponent::DrawSelfBackgroundFunctor::operator()() {
  // The background goes first, or it would cover what drawSelf draws.
  mComponent->drawBackground(withOpacity(mColor, mComponent->getAlpha()));
  mComponent->drawSelf();
}

void ConsoleComponent::DrawSelfBorderFunctor::operator()() {
  mComponent->drawSelf();
  mComponent->drawBorder(withOpacity(mColor, mComponent->getAlpha()), 0);
}

ConsoleComponent::ConsoleComponent(const ConsoleComponent& other)
    : event::EventHandler(other), RCObject(other) {
  copyFrom(other);
}

ConsoleComponent& ConsoleComponent::operator=(const ConsoleComponent& other) {
  // The base classes are left alone on assignment, so what RCObject keeps for this object is not
  // overwritten.
  if (this != &other) copyFrom(other);
  return *this;
}

// mHasFocus is left out: copying a focused component does not pass the focus on, and an assigned
// one keeps its own state.
void ConsoleComponent::copyFrom(const ConsoleComponent& other) {
  mSparePosition = other.mSparePosition;
  mPosition = other.mPosition;
  mName = other.mName;
  mWidth = other.mWidth;
  mHeight = other.mHeight;
  mEnabled = other.mEnabled;
  mBindings = other.mBindings;
  mAlpha = other.mAlpha;
  mQuickHelp = other.mQuickHelp;
  mDrawBorder = other.mDrawBorder;
  mHidden = other.mHidden;
}

bool ConsoleComponent::namesEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// Folds case just as namesEqual does, so two names are equal exactly when neither is less. "Menu"
// comes before "menuBar": the first four letters match and 4 is less than 7.
bool ConsoleComponent::nameLess(const std::string& a, const std::string& b) {
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    const char ca = upper(a[i]);
    const char cb = upper(b[i]);
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

bool operator<(const ConsoleComponent& a, const ConsoleComponent& b) {
  return ConsoleComponent::nameLess(a.getName(), b.getName());
}

bool operator==(const ConsoleComponent& a, const ConsoleComponent& b) {
  return ConsoleComponent::namesEqual(a.getName(), b.getName());
}

bool ConsoleComponent::matchesName(const std::string& name) const { return namesEqual(name, getName()); }

bool ConsoleComponent::handleEvent(Event& event) {
  const bool matched = matchesName(event.target);
  // Enabled state is asked here and again after the switch. An event that disables the component
  // therefore runs its pre-bindings but not its post-bindings, and one that enables it does the
  // reverse.
  if (matched && isEnabled()) mBindings.runPreBindings(event.type);
  bool handled = false;
  switch (event.type) {
    case EvDoSetEnabledState:
      if (!matched) return false;
      setEnabled(event.i != 0);
      handled = true;
      break;
    case EvDoSetFocus:
      if (!matched) return false;
      takeFocus();
      handled = true;
      break;
    case EvDoLoseFocus:
      // No name check here: whichever component is given this event drops its focus, and then
      // still gets to handle the event.
      loseFocus();
      handled = handleComponentEvent(event);
      break;
    default: {
      // A left or right press takes the focus before the component handles it, so the handler
      // already sees the new state. A GotFocus event makes the present holder let go, unless
      // keepsFocusOnGotFocus accepts the sender.
      if (event.type == EvMouseDownLeft || event.type == EvMouseDownRight) {
        takeFocus();
      } else if (event.type == EvGotFocus && hasFocus() && !keepsFocusOnGotFocus(event.sender)) {
        loseFocus();
      }
      const bool taken = handleComponentEvent(event);
      handled = handled || taken;
      if (taken && event.target.empty()) {
        ErrorLog::printWarning("Untargetted event %s was eaten by component named %s\n", eventTypeName(event.type),
                               getName().c_str());
      }
      break;
    }
  }
  if (matched && isEnabled()) mBindings.runPostBindings(event.type);
  return handled;
}

void ConsoleComponent::sendEvent(const Event& event, bool deliverNow) {
  if (deliverNow) {
    // processSingleEvent takes a pointer to a non-const event, so it gets a copy. The watch
    // bindings run after the hand-over on both paths.
    Event copy(event);
    EventDispatcher::processSingleEvent(&copy);
  } else {
    EventDispatcher::addEvent(event);
  }
  mBindings.runWatchBindings(eventTypeName(event.type));
}

void ConsoleComponent::takeFocus() {
  if (hasFocus()) return;
  // A component that refuses focus still sends GotFocus, so that the holder receiving it lets go,
  // and follows it with LostFocus. Its own flag stays false throughout.
  if (acceptsFocus()) mHasFocus = true;
  sendGotFocus();
  if (!acceptsFocus()) sendLostFocus();
}

void ConsoleComponent::loseFocus() {
  // Without this test, repeated calls would announce the same loss again.
  if (!hasFocus()) return;
  mHasFocus = false;
  sendLostFocus();
}

void ConsoleComponent::sendGotFocus() { sendEvent(Event(EvGotFocus, getName(), getEventTarget()), false); }
void ConsoleComponent::sendLostFocus() { sendEvent(Event(EvLostFocus, getName(), getEventTarget()), false); }

void ConsoleComponent::setSize(float width, float height) {
  mWidth = width;
  mHeight = height;
}

void ConsoleComponent::drawBorder(Color color, int lineWidthPixels) {
  if (!getDrawBorder()) return;
  GuiDrawer drawer;
  drawer.drawRectangle(0.0f, 0.0f, mWidth, mHeight, color, false,
                       lineWidthPixels == 0 ? GuiDrawer::kDefaultLineWidth : lineWidthPixels);
}

void ConsoleComponent::drawBackground(Color color) {
  GuiDrawer drawer;
  drawer.drawRectangle(0.0f, 0.0f, mWidth, mHeight, color, true, 0);
}

void ConsoleComponent::draw() {
  DrawSelfFunctor functor(this);
  applyDrawFunctor(functor);
}

void ConsoleComponent::applyDrawFunctor(DrawFunctor& functor) {
  // Returns before a frame is pushed, so nothing needs undoing for a hidden or nearly transparent
  // component.
  if (isHidden() || mAlpha < kMinVisibleAlpha) return;
  // The scope must be a named object; a temporary would restore the frame before the functor ran.
  // Frames nest, so a part's position counts from its composite's.
  const FrameScope frame(mPosition);
  functor();
}

ConsoleComponent* ConsoleComponent::componentWithName(const std::string& name) {
  if (name.empty()) ErrorLog::suspend("ConsoleComponent", __LINE__, "newName.length()");
  if (namesEqual(name, getName())) {
    if (ErrorLog::isEnabled(kNameTrace)) {
      ErrorLog::printString("ConsoleComponent::componentWithName(" + name + ") found " + typeid(*this).name());
    }
    return this;
  }
  if (ErrorLog::isEnabled(kNameTrace)) {
    ErrorLog::printString("ConsoleComponent::componentWithName(" + name + ") didn't match '" + getName() + "'");
  }
  return nullptr;
}

ConsoleComponent* ConsoleComponent::componentWithNameConst(const std::string& name) {
  // The qualified call skips overrides of componentWithName. A class that widens the lookup has to
  // override both methods, as CompositeComponent does.
  return ConsoleComponent::componentWithName(name);
}

ConsoleComponent* ConsoleComponent::focusedComponent() { return hasFocus() ? this : nullptr; }
ConsoleComponent* ConsoleComponent::focusedComponentConst() { return ConsoleComponent::focusedComponent(); }

std::string ConsoleComponent::componentAt(float x, float y) {
  const math::Point& at = mPosition.point();
  // All four edges belong to the component: at x 10 with width 20, both 10 and 30 hit.
  if (at.x <= x && x <= at.x + mWidth && at.z <= y && y <= at.z + mHeight) return getName();
  return std::string();
}

std::string ConsoleComponent::componentNameAt(float x, float y) {
  // Hidden state is tested here and not in componentAt, so overrides of that need not repeat it,
  // and a hidden composite hides its parts as well.
  if (isHidden()) return std::string();
  return componentAt(x, y);
}

void ConsoleComponent::screenToLocal(float& x, float& y) const {
  // Pixels are converted first because the position subtracted next is in GUI units.
  pixelsToGuiUnits(x, y);
  toLocal(x, y);
}

void ConsoleComponent::toLocal(float& x, float& y) const {
  x -= mPosition.point().x;
  y -= mPosition.point().z;
}
