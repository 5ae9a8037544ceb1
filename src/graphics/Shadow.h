#ifndef QV_GRAPHICS_SHADOW_H
#define QV_GRAPHICS_SHADOW_H

#include <vector>

namespace graphics {
class Group;
}

// A drawer of the shadows of model hierarchies. One process-wide switch
// turns every shadow off.
class Shadow {
public:
  virtual ~Shadow() = default;
  virtual void draw(std::vector<graphics::Group*> groups) = 0;

  static bool isEnabled() { return sEnabled; }
  static void setEnabled(bool enabled) { sEnabled = enabled; }

private:
  static bool sEnabled;
};

#endif
