#ifndef QV_APP_ACTIVATION_H
#define QV_APP_ACTIVATION_H

// The window became active again (restored) or inactive (iconified). The
// game state's active flag decides whether frames are updated and drawn;
// the display manager's two lock flags refuse a repeated or nested change.
void Activate();
void Deactivate();

// The mouse and keyboard readers, started when the window exists and
// stopped when it goes.
void initInputDevices();
void closeInputDevices();

#endif
