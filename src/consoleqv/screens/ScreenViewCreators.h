#ifndef QV_CONSOLEQV_SCREENS_SCREENVIEWCREATORS_H
#define QV_CONSOLEQV_SCREENS_SCREENVIEWCREATORS_H

// Fills the layout builder's entries for the wiring panel and the vehicle
// preview (made by the construction host, or the console's stand-ins) and
// for the four picture-in-picture views. Start-up calls it once; tests that
// run layouts call it too.
namespace screen_view_creators {

void install();

}  // namespace screen_view_creators

#endif
