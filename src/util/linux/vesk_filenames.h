#ifndef QV_UTIL_LINUX_VESK_FILENAMES_H
#define QV_UTIL_LINUX_VESK_FILENAMES_H

// Which file names the library's file streams accept. A name never climbs
// out of a folder: any ".." component is refused. An absolute name must lie
// inside one of the allowed roots: the preferences directory, the data
// directory, the current directory, the temporary directory ($TMPDIR or
// /tmp) and any root a program adds (a build tool adds its output folder).
// The null device is always allowed.

// 1 when the name may be opened, 0 when it is refused.
int vesk_isallowedfilename(const char* name);
// 1 when a name typed by the player for a file the game writes stays in the
// preferences directory: a relative name (placed there) without "..", or
// an absolute one inside it. The other roots are for the game's own files.
int vesk_isprefsfilename(const char* name);
// Adds an absolute directory to the allowed roots; 1 on success, 0 for a
// relative or empty directory.
int vesk_allowfileroot(const char* directory);
// Forgets the roots added by vesk_allowfileroot.
void vesk_clearfileroots();

#endif
