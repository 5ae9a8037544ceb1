/*
 * A push button that shows either a text or an arrow and reports its state through events.
 * handleComponentEvent turns mouse events into the pressed and hovered flags, and a release counts
 * as a click only while the button is hovered. drawSelf derives the colour and the offset from
 * those flags, then draws the arrow itself or hands the text to the Alphabet queue. The font is
 * chosen in setSize, so a text button needs its size set before it is drawn.
 */
#include "gui/Button.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "gui/Alphabet.h"
#include "gui/GuiDrawer.h"
#include "gui/GuiMode.h"
#include "gui/TextAlignment.h"
#include "gui/WidgetColor.h"
#include "util/NamedValueTable.h"

namespace {

constexpr int kWhiteEntry = 8;
constexpr float kDisabledBrightness = 0.25f;
constexpr int kBorderWidthPixels = 2;
constexpr float kArrowMarginPixels = 2.0f;
constexpr float kUnderlinePixels = 1.0f;
const char* const kBorderFlag = "drawButtonBorders";

}  // namespace

const Color Button::kLayoutHoverColor(255, 240, 40, 255);
const Color Button::kLayoutPressedColor(192, 128, 0, 255);

Button::Button(const std::string& text, int alignment, const Color& normal, const Color& hover,
               const Color& pressed)
    : mText(text),
      mArrow(arrowOfText(text)),
      mNormalColor(normal),
      mHoverColor(hover),
      mPressedColor(pressed),
      mAlignment(alignment) {}

Button::Button(int arrow, const Color& normal, const Color& hover, const Color& pressed)
    : mArrow(arrow), mNormalColor(normal), mHoverColor(hover), mPressedColor(pressed), mAlignment(kArrowAlignment) {}

Button* Button::createButton(const std::string& name, float x, float y, float width, float height,
                             const std::string& text, int alignment, int red, int green, int blue) {
  Button* button = new Button(text, alignment, Color(red, green, blue, 255), kLayoutHoverColor, kLayoutPressedColor);
  button->setName(name);
  // Components lie in the plane of x and z, so the layout's y becomes the point's z; drawText
  // reads it back from there.
  button->setPosition(math::Position(math::Point(x, 0.0f, y), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  button->setSize(width, height);
  return button;
}

// Only these exact capitals become arrows; "n" or "North" stays a text.
int Button::arrowOfText(const std::string& text) {
  if (text == "N") return kNorth;
  if (text == "S") return kSouth;
  if (text == "E") return kEast;
  if (text == "W") return kWest;
  return kText;
}

void Button::setSize(float width, float height) {
  ConsoleComponent::setSize(width, height);
  // The text is fitted as a single row. An arrow has no use for a font, so a button that is an
  // arrow at this moment keeps the font size it had.
  if (mArrow == kText) {
    mFontSize = Alphabet::getInstance()->getFontToFitConsole(gui::truncateToInt(width), gui::truncateToInt(height),
                                                             static_cast<int>(mText.size()), 1);
  }
}

void Button::setArrow(int arrow) {
  // While the button is held down the change is dropped, not postponed.
  if (!mPressed) mArrow = arrow;
}

void Button::setToggled(bool toggled) {
  if (!mPressed) mToggled = toggled;
}

void Button::send(int32_t type, bool deliverNow) {
  sendEvent(Event(type, getName(), getEventTarget()), deliverNow);
}

bool Button::hoverOn() {
  mHovered = true;
  send(EvActivateUI, false);
  return true;
}

bool Button::hoverOff() {
  mHovered = false;
  send(EvDeactivateUI, false);
  return true;
}

bool Button::press() {
  mPressed = true;
  send(EvDownUI, false);
  return true;
}

// The flag is cleared and the up event sent before the click, so a click handler finds the button
// released. The result tells whether the release was a click.
bool Button::releasePress() {
  mPressed = false;
  send(EvUpUI, false);
  if (mHovered) click();
  return mHovered;
}

bool Button::click() {
  // Flipped before the event goes out, so that a receiver asking the button sees the new state.
  mToggled = !mToggled;
  send(EvMajorChange, true);
  return true;
}

bool Button::handleComponentEvent(const Event& event) {
  if (!isEnabled()) {
    // A disabled button still lets its highlight be taken away, but not set.
    if (event.type == EvDoSetHighlight && event.i == 0) {
      mHighlighted = false;
      return true;
    }
    return false;
  }
  if (namesEqual(event.target, getName())) {
    switch (event.type) {
      case EvMouseDownLeft:
        return press();
      case EvMouseUpLeft:
        // A release whose press did not begin on this button is left unhandled.
        return mPressed ? releasePress() : false;
      case EvMouseMoveFlyover:
        return hoverOn();
      case EvMouseMoveFlyoff:
        return hoverOff();
      case EvDoForceClick:
        return click();
      case EvDoSetHighlight:
        setHighlight(event.i != 0);
        return true;
      default:
        return false;
    }
  }
  // A press that ends on another component ends here without a click.
  if (event.type == EvMouseUpLeftNotify && !namesEqual(event.s, getName()) && mPressed) releasePress();
  return false;
}

// Pressed and hovered gives the pressed colour and shifts the text. Pressed with the pointer moved
// off looks like rest, since letting go there does not click. The highlight replaces only the rest
// colour, so hover and press still show on a highlighted button.
Color Button::stateColor(float& dx, float& dy) const {
  dx = 0.0f;
  dy = 0.0f;
  const Color rest = mHighlighted ? Color(kWhiteEntry) : mNormalColor;
  if (mPressed && mHovered) {
    dx = kPressedOffset;
    dy = kPressedOffset;
    return mPressedColor;
  }
  if (mPressed) return rest;
  return mHovered ? mHoverColor : rest;
}

void Button::drawSelf() {
  float dx = 0.0f, dy = 0.0f;
  Color color = stateColor(dx, dy);
  if (!isEnabled()) color = gui::scaleRgb(color, kDisabledBrightness);
  if (mArrow != kText) {
    drawArrow(mArrow, color, getAlpha());
  } else {
    drawText(color, dx, dy);
  }
  if (namedFlags().get(kBorderFlag)) {
    GuiDrawer drawer;
    // The border keeps the normal colour, whatever the hover, press or highlight state.
    drawer.drawRectangle(0.0f, 0.0f, getWidth(), getHeight(), gui::scaleAlpha(mNormalColor, getAlpha()), false,
                         kBorderWidthPixels);
  }
}

void Button::drawText(const Color& color, float dx, float dy) {
  Alphabet* alphabet = Alphabet::getInstance();
  const float h = alphabet->cellHeight(mFontSize);
  const float w = alphabet->textWidth(static_cast<int>(mText.size()), mFontSize);
  const math::Point& at = getPosition().point();
  float x = at.x;
  float y = at.z;
  // x and y go in as the button's corner and come out as the text's corner.
  gui::alignText(mAlignment, getWidth(), getHeight(), w, h, x, y);
  alphabet->drawString(mText, x + dx, y + dy, color, getAlpha(), mFontSize);
  if (!mHighlighted) return;
  // Under the first words: up to and including the last space.
  const size_t lastSpace = mText.rfind(' ');
  // "Save game" has its last space at index 4, so five characters are underlined; a text without a
  // space is underlined whole.
  const size_t underlined = lastSpace == std::string::npos ? mText.size() : lastSpace + 1;
  const float u = alphabet->textWidth(static_cast<int>(underlined), mFontSize);
  const float p = pixelsToGuiX(kUnderlinePixels);
  // The rectangle is drawn relative to the button, unlike the text, so the button's position is
  // taken off again. The press offset is left out, so the line stays put while the text shifts.
  const float left = x - at.x;
  const float top = y - at.z + h;
  GuiDrawer drawer;
  drawer.drawRectangle(left, top, left + u, top + 2.0f * p, gui::scaleAlpha(Color(kWhiteEntry), getAlpha()), true, 0);
}

void Button::drawArrow(int direction, Color color, float alpha) {
  const float w = getWidth();
  const float h = getHeight();
  // Two pixels in from the edges.
  const float mx = pixelsToGuiX(kArrowMarginPixels);
  const float my = pixelsToGuiY(kArrowMarginPixels);
  float corners[3][2];
  switch (direction) {
    case kNorth:
      corners[0][0] = w / 2, corners[0][1] = my, corners[1][0] = mx, corners[1][1] = h - my;
      corners[2][0] = w - mx, corners[2][1] = h - my;
      break;
    case kSouth:
      corners[0][0] = w / 2, corners[0][1] = h - my, corners[1][0] = w - mx, corners[1][1] = my;
      corners[2][0] = mx, corners[2][1] = my;
      break;
    case kEast:
      corners[0][0] = w - mx, corners[0][1] = h / 2, corners[1][0] = mx, corners[1][1] = h - my;
      corners[2][0] = mx, corners[2][1] = my;
      break;
    case kWest:
      corners[0][0] = mx, corners[0][1] = h / 2, corners[1][0] = w - mx, corners[1][1] = my;
      corners[2][0] = w - mx, corners[2][1] = h - my;
      break;
    default:
      // Any other direction returns before the GL state is touched.
      return;
  }
  color = gui::scaleAlpha(color, alpha);
  graphics::GLCalls& gl = graphics::glCalls();
  // Texturing would tint the flat colour with whatever texture is bound; it is switched on again
  // after the triangle.
  disableGLCap(GL_TEXTURE_2D);
  gl.glColor4ubv(color.getData());
  gl.glBegin(GL_TRIANGLES);
  for (const auto& corner : corners) gl.glVertex3f(corner[0], 0.0f, corner[1]);
  gl.glEnd();
  enableGLCap(GL_TEXTURE_2D);
}
