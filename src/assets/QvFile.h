#ifndef QV_ASSETS_QVFILE_H
#define QV_ASSETS_QVFILE_H

// The process-wide table of open files addressed by small integer handles.
// Many readers may work on one disk file at once, each with a position of its
// own, while the process keeps a single C stream per file: every member of a
// pak archive that is open gets its own handle on the archive, and all those
// handles share the archive's stream. Before every access the shared stream
// is moved to the position of the handle in use.
//
// C style: every argument is passed by pointer; a handle is the 1-based index
// of its record, 0 means no handle. Main thread only.

#include <cstdio>
#include <string>

// Whence values of Qvfseek (not the C library's 0, 1 and 2).
constexpr int kQvfSeekSet = 1;
constexpr int kQvfSeekCur = 2;
constexpr int kQvfSeekEnd = 3;

struct QvFileRecord {
  FILE* stream = nullptr;  // shared by every record opened on the same path and mode; null when closed
  std::string path;        // as passed to Qvfopen; empty when closed
  std::string mode;
  int size = -1;           // measured at the first open of the stream; -1 when that failed
  int offset = 0;          // this handle's own position
  int errorFlag = 0;       // the stream's error indicator at open time
  int endFlag = 0;         // a read met the end of the file; only Qvfopen clears it
};

// A new handle, or 0 when no file opened. A path that begins with "/" is
// opened as it stands; a relative one is written only under the preferences
// directory (modes "w..." and "a...") and otherwise read from the first of
// the preferences, data and working directories that holds it.
int Qvfopen(const char* path, const char* mode);
// The result of fclose when the last handle on the stream went, else 0.
int Qvfclose(const int* handle);
// 0 when the new position was taken; 1 for an unknown whence or a position
// before the start of the file, and then nothing changes.
int Qvfseek(const int* handle, const int* offset, const int* whence);
// Whole items read; an item size of 0 reads nothing.
int Qvfread(void* buffer, const unsigned* size, const int* count, const int* handle);
// The byte read (0 to 255) or -1 at the end.
int Qvfgetc(const int* handle);
// As fgets: the buffer, or null when nothing was read.
char* Qvfgets(char* buffer, const int* size, const int* handle);
int Qvfrewind(const int* handle);
int Qvftell(const int* handle);
int Qvfsize(const int* handle);
int Qvfeof(const int* handle);

#endif
