#ifndef QV_UTIL_LINUX_VESK_SCREEN_H
#define QV_UTIL_LINUX_VESK_SCREEN_H

// The library's own screen services: a screenshot, a BMP picture and a text
// message on an otherwise empty screen (the game's own screenshots are taken
// by the 3D engine).

struct SDL_Surface;

// Saves the surface (the SDL screen when null) as "<product>_shot<n>.bmp" in
// the preferences directory, n the first number from 1 whose file does not
// exist. The file is written aside and renamed into place. 0 on success, -1
// on failure or when there is no screen.
int vesk_screenshot(SDL_Surface* surface);
// Draws the BMP file centred on the surface; 1 on success, 0 when the file
// cannot be loaded.
int vesk_showbmp(const char* path, SDL_Surface* surface);
// Clears the screen and prints the formatted text (at most 1023 characters)
// centred, white on black, with the built-in 8 by 8 font.
void vesk_showmessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
