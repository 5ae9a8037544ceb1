// Compiled alone: its kDisabledBrightness has the name of other files' constants here.
#include "gui/DialRing.h"

#include "graphics/GLCalls.h"
#include "gui/Alphabet.h"
#include "gui/GuiEngineLink.h"
#include "gui/GuiMode.h"
#include "gui/TexturedQuad.h"
#include "gui/ValueControl.h"
#include "gui/WidgetColor.h"

#include <cmath>
#include <string>

namespace {

constexpr float kInnerPerHeight = 0.3f;
constexpr float kOuterPerHeight = 0.5f;
constexpr float kPi = 3.1415927f;
constexpr int kFontSize = Alphabet::kMedium;
constexpr float kDisabledBrightness = 0.25f;

}  // namespace

void DialRing::prepare(float height) {
  // Negative radii mean not set yet. A first height of 100 gives 30 and 50, and a later call with
  // 200 leaves them so.
  if (mInnerRadius < 0.0f || mOuterRadius < 0.0f) {
    mInnerRadius = kInnerPerHeight * height;
    mOuterRadius = kOuterPerHeight * height;
  }
}

void DialRing::polar(float x, float y, float w, float h, float& radius, float& angle) {
  const float cx = x - w / 2.0f;
  const float cy = y - h / 2.0f;
  radius = std::sqrt(cx * cx + cy * cy);
  // Both offsets are negated because y grows downward and angles grow to the left: a point 10
  // above the centre gives atan2(0, 10), 0 degrees, and one 10 to the left atan2(10, 0), 90
  // degrees.
  angle = static_cast<float>(std::atan2(-cx, -cy) * 180.0f / kPi);
}

DialRing::Colors DialRing::colors(const ValueControl& dial) {
  const int a = static_cast<int>(gui::opacityByte(dial.getAlpha()));
  // The text keeps alpha 255 here; drawValue hands the dial's opacity to drawString separately.
  Colors colors{Color(0, 64, 0, a), dial.isActive() ? Color(0, 255, 0, a) : Color(0, 128, 0, a), Color(0, 128, 0, 255)};
  if (!dial.isEnabled()) {
    colors.ring = gui::scaleRgb(colors.ring, kDisabledBrightness);
    colors.pointer = gui::scaleRgb(colors.pointer, kDisabledBrightness);
    colors.text = gui::scaleRgb(colors.text, kDisabledBrightness);
  }
  return colors;
}

void DialRing::drawFace(const ValueControl& dial, graphics::Texture* rings, const Color& ring) {
  const float w = dial.getWidth();
  const float h = dial.getHeight();
  gui::cacheAndBind(rings);
  graphics::glCalls().glColor4ubv(ring.getData());
  gui::drawTexturedQuad({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, w, 0.0f}, {1.0f, 1.0f, w, h}, {0.0f, 1.0f, 0.0f, h}});
}

void DialRing::drawValue(const ValueControl& dial, const Color& text) {
  const std::string shown = std::to_string(gui::truncateToInt(dial.snappedValue()));
  Alphabet* alphabet = Alphabet::getInstance();
  // The position is added here, unlike in drawFace, whose corners start at 0, 0; the point's z is
  // the vertical coordinate. On a dial at x 10 and 40 wide, text 12 wide starts at 10 + 20 - 6 =
  // 24.
  const math::Point& at = dial.getPosition().point();
  const float x = at.x + dial.getWidth() / 2.0f - alphabet->textWidth(static_cast<int>(shown.size()), kFontSize) / 2.0f;
  const float y = at.z + dial.getHeight() / 2.0f - alphabet->cellHeight(kFontSize) / 2.0f;
  alphabet->drawString(shown, x, y, text, dial.getAlpha(), kFontSize);
}
