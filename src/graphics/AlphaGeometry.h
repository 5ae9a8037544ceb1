#ifndef QV_GRAPHICS_ALPHAGEOMETRY_H
#define QV_GRAPHICS_ALPHAGEOMETRY_H

namespace graphics {
class Model;
}

// The deferred pass of blended meshes. A mesh met in the scene walk that
// must be blended is queued with the modelview matrix and the light room of
// that moment; drawAlphaGeometry draws the queue in queuing order, blended,
// after everything opaque. The queue never outlives its frame: the frame
// drawers empty it at the end of every frame.

// Set, blended meshes draw at once (the GUI, the mouse cursor and the
// deferred pass itself set it).
extern bool drawAlphaImmediately;

void queueAlphaModel(graphics::Model* model);
// Draws (when the flag "drawAlphaGeometry" is on) and empties the queue.
void drawAlphaGeometry();
// Empties the queue without drawing.
void clearAlphaGeometry();
int getNumQueuedAlphaModels();

// A switch the shell's debug keys flip; nothing else reads it.
bool getAlphaToggle();
void setAlphaToggle(bool toggle);

#endif
