#ifndef QV_UTIL_LINUX_IO_H
#define QV_UTIL_LINUX_IO_H

// The Windows C library's directory search and path functions, on Linux.
//
// A search runs a shell-style pattern, taken relative to the preferences
// directory, then the data directory, then the CD-ROM directory when one is
// set, and hands the matches out one by one: those of the preferences
// directory first, so a file present in both is reported twice.

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

// Buffer sizes, the terminating zero included, for _splitpath and _makepath.
constexpr size_t kIoMaxDrive = 3;
constexpr size_t kIoMaxDir = 4096;
constexpr size_t kIoMaxFileName = 256;
constexpr size_t kIoMaxExtension = 256;
constexpr size_t kIoMaxPath = 4096;

// The attribute bit of a directory in a search record.
constexpr uint32_t kIoDirectoryAttribute = 0x10;
// Searches that can be open at once.
constexpr int kIoMaxSearches = 10;

// One match, in the Windows record layout.
struct _finddata_t {
  uint32_t attrib;      // kIoDirectoryAttribute for a directory, else 0
  int32_t time_create;  // always 0
  int32_t time_access;
  int32_t time_write;
  uint32_t size;        // in bytes
  char name[256];       // without its directory, cut to 255 characters
};

// A handle 0 to 9 with the first match in the record, or -1 when nothing
// matches (or ten searches are open).
int _findfirst(const char* pattern, _finddata_t* record);
// 0 with the next match; -1 at the end or for a handle that is not open.
int _findnext(int handle, _finddata_t* record);
// Releases the handle if it is open; answers 0.
int _findclose(int handle);

// As vesk_splitpath; every output may be null, and each is cut to the size
// above.
void _splitpath(const char* path, char* drive, char* dir, char* fileName, char* extension);
// The output (at least kIoMaxPath bytes) becomes the directory and the file
// name, then "." (unless the extension starts with one) and the extension;
// the drive is ignored.
void _makepath(char* out, const char* drive, const char* dir, const char* fileName, const char* extension);
// Radix 10 only: the decimal text; any other radix gives the empty text.
char* _itoa(int value, char* out, int radix);
// The size of an open file in bytes, -1 when it cannot be queried.
int64_t _filelength(int fd);

int _open(const char* path, int flags, int mode = 0);
int _close(int fd);
ssize_t _read(int fd, void* buffer, size_t count);
ssize_t _write(int fd, const void* buffer, size_t count);

// The index of the character's first occurrence, or -1 when it does not
// occur or the text is empty; for the character zero, the text's length.
int charIndex(const char* text, char c);

#endif
