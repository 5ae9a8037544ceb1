#ifndef QV_UTIL_LINUX_VESK_PATHS_H
#define QV_UTIL_LINUX_VESK_PATHS_H

// The program's identity and the directories every file name is built from.
// C style: process-wide state in static buffers, filled once at start-up.

#include <cstddef>

void vesk_setproduct(const char* name, const char* version, const char* description);
const char* vesk_getproductname();
const char* vesk_getversion();
const char* vesk_getfullversion();

const char* vesk_gethomedir();
// Finds the data and preferences directories; unless makeDirs is false
// (a run that only prints), the preferences directories are made.
void vesk_initpaths(const char* argv0, bool makeDirs = true);
const char* vesk_getdatadir();
const char* vesk_getprefsdir();

char* vesk_getdatapath(const char* name, char* out, size_t length);
char* vesk_getdatapathprompt(const char* name, char* out, size_t length);
char* vesk_getprefspath(const char* name, char* out, size_t length);
char* vesk_getcdrompath(const char* name, char* out, size_t length);

bool vesk_hascdromdir();
void vesk_setcdromdir(const char* path);
const char* vesk_getcdromdir();
using VeskCdPromptFunc = int (*)(const char* missingFile);
void vesk_setcdpromptfunc(VeskCdPromptFunc func);

unsigned long long vesk_getfreespace(const char* path);
int vesk_getmountpoint(const char* device, char* out, size_t size);
void vesk_splitpath(const char* path, char* drive, char* dir, char* name, char* ext);

#endif
