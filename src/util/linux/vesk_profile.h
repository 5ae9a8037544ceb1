#ifndef QV_UTIL_LINUX_VESK_PROFILE_H
#define QV_UTIL_LINUX_VESK_PROFILE_H

// The user profile "userprofile.txt": the configuration list saved as an INI
// file, one "name=value" line per pair.

constexpr const char* kVeskProfileName = "userprofile.txt";

// Loads, in this order, the profile shared by every product under the home
// directory's ".vesk", the one in the data directory and the one in the
// preferences directory; a later file overrides an earlier one name by name.
// From then on a setting that is not in the list reads as the empty text.
void vesk_loadprofile();

// Writes the whole configuration list to the path, by default the profile in
// the preferences directory. The old file stays whole when this fails: the
// failure is logged as a warning and the answer is 0; 1 on success. A
// profile that was read with bad lines is first copied to "<path>.bad".
int vesk_saveprofile(const char* path);

// Called when a save of the profile fails for another reason than the last
// one did (the first failure after a success included), with the path and
// the system's reason, so that the program can tell the player; none by
// default. A failure while none was installed is told when one is.
using VeskProfileSaveNotice = void (*)(const char* path, const char* reason);
void vesk_setprofilesavenotice(VeskProfileSaveNotice notice);

// Reads one profile file leniently and inserts the settings of every
// section, in file order; nothing when the file does not exist. Each bad
// line is logged with its number and skipped; the answer is their count.
int vesk_loadconfigfile(const char* path);

#endif
