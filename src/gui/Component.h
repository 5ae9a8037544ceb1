#ifndef QV_GUI_COMPONENT_H
#define QV_GUI_COMPONENT_H

#include <string>

// Least form of a GUI component: a named node of the component tree. The
// GUI framework's regions, drawing and event handling come with it.
class Component {
public:
  explicit Component(const std::string& name) : mName(name) {}
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  const std::string& getName() const { return mName; }

private:
  std::string mName;
};

#endif
