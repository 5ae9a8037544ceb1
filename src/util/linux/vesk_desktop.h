#ifndef QV_UTIL_LINUX_VESK_DESKTOP_H
#define QV_UTIL_LINUX_VESK_DESKTOP_H

// Desktop queries about the window SDL reports, and the input grab. Each
// query answers 1 and fills in the outputs that are given (either may be
// null), or 0 when SDL has no window or does not run on X11.

int vesk_getdesktopsize(int* width, int* height);
int vesk_getwindowsize(int* width, int* height);
// The position of the window's outer top-left corner on the root window.
int vesk_getwindowposition(int* x, int* y);
int vesk_getpointerposition(int* x, int* y);
// Grabs the input when it is not grabbed, releases it when it is; answers
// 1 when the input is grabbed afterwards, else 0.
int vesk_togglegrab();

#endif
