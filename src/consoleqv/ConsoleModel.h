#ifndef QV_CONSOLEQV_CONSOLEMODEL_H
#define QV_CONSOLEQV_CONSOLEMODEL_H

#include "event/EventHandler.h"

#include <memory>

namespace graphics {
class Structure;
}

// The console's 3D frame in front of the viewer, with its "open" and
// "close" animations, drawn in every console frame before the GUI. Made
// and loaded on first use; it lives to the end of the process and takes no
// events.
class ConsoleModel : public event::EventHandler {
public:
  static constexpr const char* kModelFile = "models/vare_console_full_screen_anim.cob";
  // Where the frame sits in view coordinates.
  static constexpr float kSide = 0.1f;
  static constexpr float kUp = 0.13f;
  static constexpr float kForward = -12.4913f;
  // The upright field of view, in degrees, the model is placed for: a
  // scenario's or the player's camera angle leaves the console's framing
  // alone.
  static constexpr float kFovY = 55.0f;

  static ConsoleModel* getInstance();

  ConsoleModel(const ConsoleModel&) = delete;
  ConsoleModel& operator=(const ConsoleModel&) = delete;
  ~ConsoleModel() override;

  // (Re)loads the model file; without one the geometry stays empty.
  void load();
  graphics::Structure* getGeometry() const { return mGeometry.get(); }
  bool isLoaded() const { return mLoaded; }
  void draw();
  bool handleEvent(Event&) override { return false; }

private:
  ConsoleModel();

  std::unique_ptr<graphics::Structure> mGeometry;
  bool mLoaded = false;
};

#endif
