#ifndef QV_APP_MOUSELOOK_H
#define QV_APP_MOUSELOOK_H

// Free look: in a competition and in the model viewer the mouse turns and
// pitches the world camera and, while a button is held, flies it forwards
// (left) or backwards (right); with both buttons held it slides the camera
// sideways and up or down. Governed by the named flag allowFreeLook; the
// sensitivity ("user/rodevedod/world/mouse", default 0.005) and the
// inversion ("user/rodevedod/world/invertmouse", by its presence) are read
// on first use.
struct MouseSample {
  int dx = 0;
  int dy = 0;
  bool left = false;
  bool right = false;
  bool relative = false;
};

// Once per active frame, after the mouse has read this frame's motion.
void applyMouseSettings();
// The same with a given mouse sample, over the frame time in seconds.
void applyMouseLook(const MouseSample& mouse, float frameTime);

#endif
