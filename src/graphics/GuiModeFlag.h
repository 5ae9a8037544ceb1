#ifndef QV_GRAPHICS_GUIMODEFLAG_H
#define QV_GRAPHICS_GUIMODEFLAG_H

// True while the GUI overlay is being drawn (and while the 3D mouse cursor
// draws its model): translucent models are then drawn at once, in the
// GUI's own order, instead of being deferred to the end of the frame.
extern bool guiModeActive;

#endif
