#ifndef QV_GUI_COMPONENTTREE_H
#define QV_GUI_COMPONENTTREE_H

#include "gui/Component.h"
#include "util/ErrorLog.h"
#include "util/Singleton.h"

#include <map>
#include <memory>
#include <string>

// Least form of the GUI component tree: named roots (layouts), each shown or
// hidden as a whole, and the components found by name. The layout programs
// that fill it, the regions and the drawing come with the GUI framework;
// until then the layouts are entered by the code that needs them.
class ComponentTree : public Singleton<ComponentTree> {
public:

  // Enters a root, inactive; an existing root keeps its state.
  void addRoot(const std::string& rootName);
  // True when the root exists; `active` then says whether it is shown.
  bool getRootActiveState(const std::string& rootName, bool& active) const;
  // Shows or hides the root; showing a hidden root posts
  // "GotRootActiveState" with the root's name as its text. A root that does
  // not exist is reported.
  void setRootActiveState(const std::string& rootName, bool active);

  // Enters a component; it replaces one of the same name.
  Component* addComponent(std::unique_ptr<Component> component);
  Component* findComponent(const std::string& name) const;

  // The named component as the requested type; a missing one, or one of
  // another type, ends the program.
  template <class T>
  T* crucialComponentPtrWithName(const std::string& name) const {
    T* typed = dynamic_cast<T*>(findComponent(name));
    if (typed == nullptr) reportMissingCrucial(name);
    return typed;
  }

  // Counts the frames it was asked to draw.
  void draw() { ++mDrawn; }
  int getDrawCount() const { return mDrawn; }

  // Drops every root and component (for tests).
  void clear();

private:
  [[noreturn]] static void reportMissingCrucial(const std::string& name);

  std::map<std::string, bool> mRoots;
  std::map<std::string, std::unique_ptr<Component>> mComponents;
  int mDrawn = 0;
};

#endif
