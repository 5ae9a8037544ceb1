#ifndef QV_UTIL_LINUX_VESK_DISPLAY_H
#define QV_UTIL_LINUX_VESK_DISPLAY_H

// A connection of the game's own to the X display named by DISPLAY, held
// while SDL video opens and closes its connections.
//
// An X server that loses its last client resets, and while it does it
// refuses new connections ("Connection reset by peer", or no answer at
// all). SDL 1.2's X11 driver first opens a connection to learn whether the
// display answers, closes it, and at once opens the two connections it
// keeps. When the game is the server's only client, closing that probe
// resets the server under the next open, and SDL_Init fails with "Couldn't
// open X11 display" on a display that works. While this connection is
// held, no connection SDL closes is the server's last.

// Opens the connection unless one is held; 1 when one is held afterwards.
int vesk_holddisplay();
// Closes the held connection, if any.
void vesk_releasedisplay();
int vesk_isdisplayheld();

// Whether the pointer can be grabbed now, asked through the held
// connection (a grab taken and let go at once): 0 while another program
// holds the pointer grab (a full-screen window on the same display), 1
// otherwise, also when no connection is held. SDL 1.2 asks for its grab
// again every 100 ms until it has it, so a grab or a full-screen window
// asked for while this is 0 would never return.
int vesk_cangrabpointer();

#endif
