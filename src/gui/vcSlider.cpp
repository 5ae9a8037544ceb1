// Compiled alone: its kDisabledBrightness has the name of other files' constants here.
#include "gui/vcSlider.h"

#include "event/EventTypes.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/TextureManager.h"
#include "gui/Alphabet.h"
#include "gui/GuiEngineLink.h"
#include "gui/GuiMode.h"
#include "gui/TexturedQuad.h"
#include "gui/WidgetColor.h"
#include "util/ErrorLog.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kFontSize = Alphabet::kMedium;
constexpr float kMarginPerHeight = 0.125f;
constexpr float kTrackPixels = 2.0f;
constexpr float kDisabledBrightness = 0.25f;

// As a standard stream writes a double by default: six significant digits,
// fixed or exponent form, whichever is shorter.
std::string written(float value) {
  char text[32];
  // 0.5 is written as 0.5 and 1000000 as 1e+06, so a label's length does not simply grow with its
  // number.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

vcSlider::vcSlider(float minVal, float maxVal, float startVal, float incVal, float snapValue)
    : ValueControl(nullptr, nullptr, false, minVal, maxVal, startVal, incVal, snapValue) {
  mFrontTexture = TextureManager::getTexture(TextureManager::getHandle(kNotchTexture));
  setQuickHelp("Click and drag; for fine adjustments,|click with either button NEXT TO the slider.");
}

std::string vcSlider::minText() const { return written(getMin()); }
std::string vcSlider::maxText() const { return written(getMax()); }

std::string vcSlider::valueText() const {
  char text[64];
  // A snap step below 1, zero included, shows one decimal; 1 and above shows none. The buffer has
  // room for the largest float, which has 39 digits before the point.
  std::snprintf(text, sizeof text, getSnapStep() < 1.0f ? "%.1f" : "%.0f", static_cast<double>(snappedValue()));
  return text;
}

// Worked out afresh at each call, because the label widths depend on the current bounds. With a
// height of 80 the margin is 10; labels 30 and 50 wide on a slider of 500 give start 40 and length
// 500 - 40 - 60 = 400.
vcSlider::Geometry vcSlider::geometry() const {
  const Alphabet* alphabet = Alphabet::getInstance();
  Geometry g;
  g.minWidth = alphabet->textWidth(static_cast<int>(minText().size()), kFontSize);
  g.maxWidth = alphabet->textWidth(static_cast<int>(maxText().size()), kFontSize);
  const float margin = getHeight() * kMarginPerHeight;
  g.start = g.minWidth + margin;
  g.length = getWidth() - g.start - (g.maxWidth + margin);
  // The geometry is returned even after the report, so callers must check mapsValues before
  // dividing.
  if (!(g.length > 0.0f)) ErrorLog::suspend("vcSlider", __LINE__, "slideSizeX > 0");
  return g;
}

bool vcSlider::mapsValues(const Geometry& g) const { return g.length > 0.0f && getMax() > getMin(); }

float vcSlider::valueToX(float value) const {
  const Geometry g = geometry();
  if (!mapsValues(g)) return g.start;
  // With start 40, length 400 and a range of 0 to 100, the value 25 lies at 40 + 100 = 140, and
  // xToValue turns 140 back into 25. Neither function clamps.
  return g.start + g.length * (value - getMin()) / (getMax() - getMin());
}

float vcSlider::xToValue(float x) const {
  const Geometry g = geometry();
  if (!mapsValues(g)) return getMin();
  return getMin() + (getMax() - getMin()) * (x - g.start) / g.length;
}

void vcSlider::setValueFromX(float x) {
  float value = xToValue(x);
  // A pointer beyond the track gives a value outside the range: in the example above x = 20 gives
  // -5, which becomes 0.
  if (value < getMin()) value = getMin();
  if (value > getMax()) value = getMax();
  const float old = snappedValue();
  setValue(value);
  sendMajorChange(old);
  sendMinorChange(old);
}

bool vcSlider::mouseDrag(float x, float) {
  setValueFromX(x);
  return true;
}

bool vcSlider::mouseDown(bool left, float x, float) {
  // The same sum places the notch in drawSelf, so the grab area stays centred on the notch as
  // drawn.
  const float notchX = valueToX(snappedValue() + snapRemainder());
  const float d = notchX - x;
  // A quarter of the height is also half the drawn notch's width: at height 80, presses less than
  // 20 to either side grab it.
  if (std::fabs(d) < getHeight() / 4.0f) {
    mDragging = true;
  } else {
    const float old = snappedValue();
    // A positive distance means that the press is left of the notch, so the value goes down.
    if (d > 0.0f) {
      step(left ? 1 : 3);
      sendMinorChange(old);
    } else if (d < 0.0f) {
      step(left ? 0 : 2);
      sendMinorChange(old);
    }
  }
  mButtonHeld = true;
  sendNotification(EvDownUI);
  return true;
}

void vcSlider::drawSelf() {
  const unsigned a = gui::opacityByte(getAlpha());
  Color track(0, 64, 0, static_cast<int>(a));
  // The label and value colours start opaque because drawString is handed the opacity separately;
  // the track and zero colours carry it themselves.
  Color label(0, 128, 0, 255);
  Color value(0, 128, 0, 255);
  Color zero(0, 255, 0, static_cast<int>(a));
  if (!isEnabled()) {
    track = gui::scaleRgb(track, kDisabledBrightness);
    label = gui::scaleRgb(label, kDisabledBrightness);
    value = gui::scaleRgb(value, kDisabledBrightness);
    zero = gui::scaleRgb(zero, kDisabledBrightness);
  }
  // Set after the dimming, so an active slider's value has full green even when disabled.
  if (mActive) value.setGreen(255);

  const float w = getWidth();
  const float h = getHeight();
  const Geometry g = geometry();
  const float notchX = valueToX(snappedValue() + snapRemainder());
  Alphabet* alphabet = Alphabet::getInstance();
  const float cellH = alphabet->cellHeight(kFontSize);
  const math::Point& at = getPosition().point();
  const std::string shown = valueText();
  // The text positions include the slider's own position, while the track and notch vertices below
  // are relative to its corner.
  alphabet->drawString(minText(), at.x, at.z + h - cellH, label, getAlpha(), kFontSize);
  alphabet->drawString(maxText(), at.x + w - g.maxWidth, at.z + h - cellH, label, getAlpha(), kFontSize);
  alphabet->drawString(shown, at.x + notchX - alphabet->textWidth(static_cast<int>(shown.size()), kFontSize) / 2.0f,
                       at.z - cellH, value, getAlpha(), kFontSize);
  // Leaves out the margins, so it is a looser test than the one in geometry: labels of 30 and 50
  // with margins of 10 on a width of 90 are reported there but not here.
  if (w - g.minWidth - g.maxWidth <= 0.0f) {
    ErrorLog::suspend("vcSlider", __LINE__,
                      "\"Your slider is too small!!  It needs to be bigger!!  Sorry I can't tell you its name.\" == 0");
  }

  // A bracket two pixels thick: the left arm, the bottom line, the right
  // arm.
  const float px = pixelsToGuiX(kTrackPixels);
  const float py = pixelsToGuiY(kTrackPixels);
  const float left = g.minWidth;
  const float right = w - g.maxWidth;
  graphics::GLCalls& gl = graphics::glCalls();
  // The track and zero mark are plain colour; texturing must be back on before the notch is drawn.
  disableGLCap(GL_TEXTURE_2D);
  gl.glColor4ubv(track.getData());
  gl.glBegin(GL_QUAD_STRIP);
  // Each pair is an inner and then an outer point; four pairs make three quads that share their
  // mitred corners.
  const float strip[8][2] = {{left + px, h / 2}, {left, h / 2},          {left + px, h - py}, {left, h},
                             {right - px, h - py}, {right, h}, {right - px, h / 2}, {right, h / 2}};
  for (const auto& vertex : strip) gl.glVertex3f(vertex[0], 0.0f, vertex[1]);
  gl.glEnd();
  // The mark appears only when zero lies strictly between the bounds: for -10 to 30 it sits a
  // quarter of the way along.
  if (getMin() < 0.0f && 0.0f < getMax()) {
    const float e = valueToX(0.0f);
    gl.glColor4ubv(zero.getData());
    gl.glBegin(GL_QUADS);
    gl.glVertex3f(e - px / 2, 0.0f, h - py);
    gl.glVertex3f(e - px / 2, 0.0f, h);
    gl.glVertex3f(e + px / 2, 0.0f, h);
    gl.glVertex3f(e + px / 2, 0.0f, h - py);
    gl.glEnd();
  }
  enableGLCap(GL_TEXTURE_2D);

  gui::cacheAndBind(mFrontTexture);
  // Applied only after the value text is drawn, since that call already received the opacity.
  value = gui::scaleAlpha(value, getAlpha());
  gl.glColor4ubv(value.getData());
  gui::drawTexturedQuad({{0.2f, 0.75f, notchX - h / 4, 0.0f},
                         {0.2f, 0.2f, notchX - h / 4, h},
                         {0.8f, 0.2f, notchX + h / 4, h},
                         {0.8f, 0.75f, notchX + h / 4, 0.0f}});
}
