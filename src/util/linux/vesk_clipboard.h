#ifndef QV_UTIL_LINUX_VESK_CLIPBOARD_H
#define QV_UTIL_LINUX_VESK_CLIPBOARD_H

// The clipboard: copying text to and pasting text from the X selection
// (PRIMARY, backed by the root window's CUT_BUFFER0) through the window SDL
// reports. Without X11 the clipboard is the library's own text only.

union SDL_Event;

// How long a paste waits for the owner of the selection to answer before it
// falls back to the cut buffer, in milliseconds.
constexpr int kVeskPasteTimeoutMs = 1000;

// On X11: enables SDL's window-manager events and installs
// vesk_clipboardfilter as SDL's event filter. 1 on X11, else 0.
int vesk_initclipboard();
// Answers other clients' requests for the selection; always 1, so every
// event stays in SDL's queue.
int vesk_clipboardfilter(const SDL_Event* event);
// Copies the text: kept by the library, stored in the cut buffer and the
// selection taken for the window.
void vesk_putclipboard(const char* text);
// The pasted text, never null: the selection owner's text, or the cut
// buffer's, or else the text of the last copy or paste (empty before any).
const char* vesk_getclipboard();

#endif
