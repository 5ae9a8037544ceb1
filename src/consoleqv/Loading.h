#ifndef QV_CONSOLEQV_LOADING_H
#define QV_CONSOLEQV_LOADING_H

// A long console action (a log-in, filling a holo box, loading a scenario)
// is bracketed by beginLoading and endLoading; inside, drawLoadingFrame
// draws one whole frame by hand, as the main loop does not turn meanwhile.
// The named flag "areLoading" holds the state; the brackets do not nest.

// "areLoading" on; ConsoleStartLoadingUI delivered at once; the pointer
// hidden.
void beginLoading();
// "areLoading" off; ConsoleFinishLoadingUI queued; the pointer shown.
void endLoading();
// One whole frame through the shell while "areLoading" is on; else nothing.
void drawLoadingFrame();

#endif
