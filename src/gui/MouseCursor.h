#ifndef QV_GUI_MOUSECURSOR_H
#define QV_GUI_MOUSECURSOR_H

// The console screens' own pointer, drawn last in every GUI frame at the
// mouse's pixel position: a small model, or, when none could be loaded, a
// flat triangle whose colour shows the drag (red at rest, blue while a
// valid drag runs, green while it is over a component that takes it). The
// model is named by the setting "user/rodevedod/world/mouseCursor", else
// "models/vare_mousecursor.cob".
#include "graphics/Structure.h"

#include <string>

class MouseCursor {
public:
  static constexpr const char* kSettingKey = "user/rodevedod/world/mouseCursor";
  static constexpr const char* kDefaultModel = "models/vare_mousecursor.cob";
  // Pixel space of the pointer: depth from -50 to 50.
  static constexpr double kDepth = 50.0;

  // Made, and its model loaded, on first use; never destroyed.
  static MouseCursor* getInstance();
  // A new cursor that loads its model again (a test's clean start).
  static void resetInstance();

  MouseCursor(const MouseCursor&) = delete;
  MouseCursor& operator=(const MouseCursor&) = delete;

  // Replaces the model by the one in the file; false, and the triangle from
  // then on, when it cannot be loaded (the loader says why).
  bool load(const std::string& modelFile);
  // Null without a model.
  const graphics::Structure* getModel() const { return mModelLoaded ? &mModel : nullptr; }
  void setVisible(bool visible) { mVisible = visible; }
  bool isVisible() const { return mVisible; }
  // Nothing while hidden. Leaves the projection, viewport and model-view
  // matrices in pixel space.
  void draw();

private:
  MouseCursor();
  void drawModel(float x, float y);
  void drawTriangle(float x, float y);

  bool mVisible = true;
  graphics::Structure mModel;
  bool mModelLoaded = false;
};

#endif
