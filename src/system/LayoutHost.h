#ifndef QV_SYSTEM_LAYOUTHOST_H
#define QV_SYSTEM_LAYOUTHOST_H

#include <string>

// What the layout built-ins need of the GUI: a builder that keeps a cursor
// into the component tree (the current root's region and the current mode
// of that region) and adds components there. The console installs the one
// on the real component tree; tests install a recording fake. With none
// installed the layout built-ins log one line and push their neutral value.
//
// Positions and sizes are GUI units, relative to the mode's region.
class LayoutHost {
public:
  struct Box {
    float x = 0;
    float z = 0;
    float width = 0;
    float height = 0;
  };

  virtual ~LayoutHost();

  // A new root (a mouse root or not) becomes current and active; false
  // when the name is taken.
  virtual bool createRoot(const std::string& rootName, bool mouseRoot) = 0;
  // Ends the work on the current root: no region is current.
  virtual void finalizeRoot() = 0;
  // The current region's mode of that name (made when missing) becomes
  // current; false when no region is current.
  virtual bool setRegionMode(const std::string& modeName) = 0;
  virtual bool setRootActiveState(const std::string& rootName, bool active) = 0;
  // Components at the cursor; false when no mode is current.
  virtual bool createButton(const std::string& name, const Box& box, const std::string& text, int alignment,
                            int red, int green, int blue) = 0;
  virtual bool createVCButton(const std::string& name, const Box& box, bool wraps, int minVal, int maxVal,
                              int startVal, int incVal, const std::string& textureNames, int red, int green,
                              int blue) = 0;
  virtual bool createTextBox(const std::string& name, const Box& box, int columns, int rows, const std::string& text,
                             bool editable, bool wordWrap) = 0;

  static LayoutHost* installed();
  // Returns the host installed before.
  static LayoutHost* install(LayoutHost* host);
};

#endif
