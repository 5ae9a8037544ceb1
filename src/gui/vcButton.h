#ifndef QV_GUI_VCBUTTON_H
#define QV_GUI_VCBUTTON_H

// A multi-state button: every whole value from the minimum to the maximum
// is a state with a picture of its own, tinted with one colour. Each click
// (a press on the button and a release anywhere) moves to the next state,
// back to the first one when the button wraps.
#include "gui/ValueControl.h"
#include "util/Color.h"

#include <map>
#include <string>

class vcButton : public ValueControl {
public:
  vcButton(bool wraps, int minVal, int maxVal, int startVal, int incVal);
  ~vcButton() override = default;

  void drawSelf() override;
  bool mouseUp(bool left) override;
  bool mouseDown(bool left, float x, float y) override;
  bool mouseDrag(float x, float y) override;

  // The texture manager's texture of the file becomes the state's picture
  // (a state outside the range is reported and stored all the same).
  graphics::Texture* setStateTexture(int state, const std::string& textureName);
  void setColor(const Color& tint) { mTint = tint; }

  // The state's picture, or null.
  graphics::Texture* stateTexture(int state) const;
  const Color& getColor() const { return mTint; }

private:
  std::map<int, graphics::Texture*> mStateTextures;
  Color mTint;
};

#endif
