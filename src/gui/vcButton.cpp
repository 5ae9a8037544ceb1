/*
 * Shows one picture from a map keyed by whole-number state and steps the value when the mouse
 * button comes up. setStateTexture fills the map with plain pointers obtained from TextureManager,
 * and drawSelf looks up the entry for the snapped value at each draw. mouseDown just marks the
 * button as held, so a press alone changes no state.
 */
#include "gui/vcButton.h"

#include "graphics/GLCalls.h"
#include "graphics/TextureManager.h"
#include "gui/GuiEngineLink.h"
#include "gui/GuiMode.h"
#include "gui/WidgetColor.h"
#include "gui/TexturedQuad.h"
#include "util/ErrorLog.h"

namespace {

constexpr int kWhiteEntry = 8;

}  // namespace

vcButton::vcButton(bool wraps, int minVal, int maxVal, int startVal, int incVal)
    : ValueControl(nullptr, nullptr, wraps, static_cast<float>(minVal), static_cast<float>(maxVal),
                   static_cast<float>(startVal), static_cast<float>(incVal), 1.0f),
      mTint(kWhiteEntry) {}

graphics::Texture* vcButton::setStateTexture(int state, const std::string& textureName) {
  const float at = static_cast<float>(state);
  if (!(getMin() <= at && at <= getMax())) {
    ErrorLog::suspend("vcButton", __LINE__, "getMin() <= state && state <= getMax()");
  }
  graphics::Texture* texture = TextureManager::getTexture(TextureManager::getHandle(textureName));
  // Setting a state twice replaces its pointer; nothing is freed here.
  mStateTextures[state] = texture;
  return texture;
}

graphics::Texture* vcButton::stateTexture(int state) const {
  const auto found = mStateTextures.find(state);
  return found == mStateTextures.end() ? nullptr : found->second;
}

bool vcButton::mouseDown(bool, float, float) {
  mButtonHeld = true;
  return true;
}

bool vcButton::mouseDrag(float, float) { return false; }

bool vcButton::mouseUp(bool) {
  mButtonHeld = false;
  step(0);
  return true;
}

void vcButton::drawSelf() {
  graphics::Texture* texture = stateTexture(gui::truncateToInt(snappedValue()));
  // A state without a picture draws nothing, not even its tint.
  if (texture == nullptr) return;
  gui::cacheAndBind(texture);
  // The opacity goes into a copy, so mTint keeps its own alpha from one draw to the next.
  const Color tint = gui::scaleAlpha(mTint, getAlpha());
  const float w = getWidth();
  const float h = getHeight();
  graphics::glCalls().glColor4ubv(tint.getData());
  // The picture's top row at the top.
  gui::drawTexturedQuad({{0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, h}, {1.0f, 0.0f, w, h}, {1.0f, 1.0f, w, 0.0f}});
}
