#ifndef QV_GRAPHICS_HELDDRAWS_H
#define QV_GRAPHICS_HELDDRAWS_H

#include <GL/gl.h>

#include <vector>

namespace graphics {

// Held draws. In a pass of opaque meshes that write depth (where the order
// of draws changes no pixel unless two depths are exactly equal), a batch
// drawn with Hold::WithMeshes is held back with the texture, the alpha
// test and the modelview matrix it was drawn with, and the held draws are
// drawn together when the pass ends or before anything else reaches GL
// (the guard of armGLHook): grouped by texture and alpha test, so that the
// renderer's fragment state changes once a group and not once a mesh, with
// the order of the draws under one matrix kept, and the draws of a group
// under one matrix in one call. A group's draws under matrices other than
// that of its first draw (the parts of many placed models sharing a
// texture) have their vertices moved into eye space on the processor and
// are drawn in one call of the group under the identity, after the draws
// under their own matrices; where face culling was on for a moved draw,
// the triangles culling drops (as their eye-space corners and the
// projection say, but those nearly edge-on, which GL is left to judge) are
// left out of the call. Draws held with Hold::AfterMeshes
// (shadows on the ground, whose depth ties with the lower edges of the
// meshes standing on it) are drawn after every mesh held with them, in
// their order, so that a mesh keeps the pixels where it meets a shadow.
// GL state is as it was after.
enum class Hold { No, WithMeshes, AfterMeshes };
void beginHeldDraws();
void endHeldDraws();
void drawHeld();
class HeldDrawPass {
public:
  HeldDrawPass() { beginHeldDraws(); }
  ~HeldDrawPass() { endHeldDraws(); }
  HeldDrawPass(const HeldDrawPass&) = delete;
  HeldDrawPass& operator=(const HeldDrawPass&) = delete;
};

// For the batches: whether a pass of held draws is on; the group the next
// draw held joins (it grows each time the held draws are drawn, so a batch
// that remembers it knows whether a draw of its own is still held); and
// holding one draw of indices placed in the vertex store, which reach no
// store vertex outside first to first + count - 1, under the current
// texture, alpha test and modelview matrix, answering its group. The
// indices are read where they are when the draw is drawn: the caller
// leaves them as they are till then.
bool isHoldingDraws();
unsigned heldDrawGroup();
unsigned holdDraw(const std::vector<GLuint>& placed, GLuint first, uint32_t count, Hold hold);

}  // namespace graphics

#endif
