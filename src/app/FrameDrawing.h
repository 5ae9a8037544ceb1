#ifndef QV_APP_FRAMEDRAWING_H
#define QV_APP_FRAMEDRAWING_H

#include <string>

// Least forms of the frame drawing and the loading screen: both clear the
// window and present it. The frame drawers of the game, console and viewer
// modes, the debug HUD and the loading-screen pictures replace them.
void DrawFrame();
void showSplashScreens(const std::string& version, float progress);

#endif
