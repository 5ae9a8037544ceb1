#ifndef QV_APP_GUISHELLHOOKS_H
#define QV_APP_GUISHELLHOOKS_H

// Hands the GUI what it needs of the shell: the window's current size and
// the GL error check. Start-up calls it once, before anything draws; tests call it too.
void installGuiHooks();

#endif
