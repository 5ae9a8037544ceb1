#ifndef QV_GUI_GUIMODE_H
#define QV_GUI_GUIMODE_H

// The GUI's screen: 8000 by 6000 units whatever the window's size, x from
// the left edge, y down from the top. GUI points live in math::Point with
// GUI x in x, GUI y in z and depth (clipped to [-600, 600]) in y. Every GUI
// drawing pass lies between enterGuiMode and leaveGuiMode, which switch
// OpenGL from the 3D view to the flat overlay and back.

namespace gui {
constexpr float kScreenWidth = 8000.0f;
constexpr float kScreenHeight = 6000.0f;

// A float toward zero as an int. Positions and sizes come from layouts and
// scripts: a value beyond the int range gives the nearest int, and not a
// number gives 0.
int truncateToInt(float value);
}  // namespace gui

void enterGuiMode();
void leaveGuiMode();
// True between enterGuiMode and leaveGuiMode. Blended models drawn in this
// time go straight to the screen (drawAlphaImmediately is set with it, but
// the deferred alpha pass clears that one).
extern bool guiModeActive;

// In place, with the window's size of the moment.
void pixelsToGuiUnits(float& x, float& y);
void guiUnitsToPixels(float& x, float& y);
// A number of pixels across (down) the window in GUI units.
float pixelsToGuiX(float pixels);
float pixelsToGuiY(float pixels);
float widthForHeight(int h);
float heightForWidth(int w);

// A stack of GUI translations; its last element is the current one.
float guiTranslationX();
float guiTranslationY();
void setGuiTranslationX(float x);
void setGuiTranslationY(float y);
void translateGuiX(float dx);
void translateGuiY(float dy);
// Copies the last element; nothing on an empty stack.
void pushGuiTranslation();
// Drops the last element while two or more are left.
void popGuiTranslation();
// The stack's depth (for tests).
int guiTranslationDepth();

// For 3D models drawn in a GUI frame: the GL modelview matrix becomes the
// engine's camera matrix, and back to the identity.
void storeModelviewAsCameraMatrix();
// The same for a model lit by the console's lights: vertex lighting then
// finds the lights in view coordinates, as it does for the console's frame.
void storeModelviewAsLitCameraMatrix();
// Both the camera and the view matrix back to the identity.
void resetCameraMatrix();

#endif
