#ifndef QV_GRAPHICS_GLHOOK_H
#define QV_GRAPHICS_GLHOOK_H

namespace graphics {

// The hook of held-back draws. Once armed, the next call through the table
// that is not one a held draw lets pass runs `run` first (once: the hook is
// disarmed before it runs), so that whatever else reaches GL finds the held
// draws drawn. Calls that pass: texture binds, the alpha test on or off,
// modelview pushes, pops, loads and products, reading a matrix or the error,
// and buffer binds and uploads. While armed, the matrix last loaded with
// glLoadMatrixf is known until a later matrix call changes it. Changing the
// table (counting, a new context) runs an armed hook first. A staying hook
// is armed again after each call that fired it, till disarmGLHook (which
// runs it once more); a change of the table disarms it for good.
// While armed, matrix pushes are kept back from GL with the matrices loaded
// into them, and a pop takes such a push back: GL sees them (in order) only
// before a call that needs the stack as the caller made it, which is any
// call that does not pass, a product and a matrix read.
void armGLHook(void (*run)(), bool staying = false);
bool isGLHookArmed();
// Runs an armed hook now (nothing when there is none).
void fireGLHook();
void disarmGLHook();
// The modelview matrix as the armed hook last saw it loaded, or null when it
// did not see it (a product or pop since, or no load since arming). Still
// known while the hook runs; the pointer holds till the next GL call.
const float* hookedModelview();

}  // namespace graphics

#endif
