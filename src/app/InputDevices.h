#ifndef QV_APP_INPUTDEVICES_H
#define QV_APP_INPUTDEVICES_H

// The shell's calls into the mouse and keyboard readers, gathered in one
// place: starting and stopping them with the window, reading them once per
// frame, and telling the mouse where the pointer is.
namespace InputDevices {

void init();
void close();
// Each reads its device once per frame.
void updateMouse();
void updateKeyboard();
void setMousePosition(int x, int y);
void setRelativeMouse();

}  // namespace InputDevices

#endif
