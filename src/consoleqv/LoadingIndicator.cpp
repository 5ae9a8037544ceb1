/*
 * Draws the loading sign while the named flag is on; componentAt reads the same flag, so drawing
 * and hit testing agree. The first visible drawSelf runs layOut, which copies the indicator's
 * position and size into the text and the background. Later moves or resizes do not reach them, as
 * mNeedsLayout is not set again.
 */
#include "consoleqv/LoadingIndicator.h"

#include "graphics/GLCalls.h"
#include "util/NamedValueTable.h"

namespace {

bool areLoading() {
  const bool* flag = namedFlags().find("areLoading");
  return flag != nullptr && *flag;
}

}  // namespace

LoadingIndicator::LoadingIndicator(Color background, Color bright, Color dark)
    : mTextLabel(kText, Label::kDefaultAlignment, bright),
      mBackgroundColor(background),
      mBrightColor(bright),
      mDarkColor(dark),
      mCurrentColor(bright) {
  // drawSelf asks for this setting before it draws the border.
  setDrawBorder(true);
}

void LoadingIndicator::setAlpha(float alpha) {
  ConsoleComponent::setAlpha(alpha);
  // The text and the background are drawn with their own alpha, so each has to be told.
  mTextLabel.setAlpha(alpha);
  mBackground.setAlpha(alpha);
}

void LoadingIndicator::layOut() {
  mBackground.setPosition(getPosition());
  mBackground.addRect(0.0f, 0.0f, getWidth(), getHeight(), mBackgroundColor, nullptr, 0.0f, 0.0f);
  mTextLabel.setSize(getWidth(), getHeight());
  mTextLabel.setPosition(getPosition());
  mNeedsLayout = false;
}

std::string LoadingIndicator::componentAt(float x, float y) {
  return areLoading() ? ConsoleComponent::componentAt(x, y) : std::string();
}

void LoadingIndicator::drawSelf() {
  if (!areLoading()) return;
  if (mNeedsLayout) layOut();
  if (getDrawBorder()) drawBorder(mCurrentColor, kBorderWidth);
  mTextLabel.setTextColor(mCurrentColor);
  mTextLabel.drawSelf();
  // The background sits at its own position, so it is drawn from the
  // GUI's frame rather than the indicator's.
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glPushMatrix();
  gl.glLoadIdentity();
  mBackground.draw();
  gl.glPopMatrix();
}
