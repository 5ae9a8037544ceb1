/*
 * Provides Windows-style directory search, path and file calls on top of POSIX. _findfirst takes a
 * slot of a fixed process-wide table, gathers all matches up front and lets _findnext deliver the
 * first one. Later _findnext calls walk the stored list. The handle is the slot's index, and a
 * successful search keeps its slot, even past the last match, until _findclose.
 */
#include "util/linux/io.h"

#include "util/linux/vesk_paths.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <glob.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// One slot of the search table; next is the index of the first match not yet examined.
struct Search {
  bool inUse = false;
  std::vector<std::string> matches;
  size_t next = 0;
  std::string current;
};

// The table is local to the function so that it is built on first use, even when that comes from a
// static constructor elsewhere.
Search* searches() {
  static Search table[kIoMaxSearches];
  return table;
}

bool validHandle(int handle) { return handle >= 0 && handle < kIoMaxSearches && searches()[handle].inUse; }

// A directory name taken literally inside a glob pattern: a game installed
// under a folder with '[' or '*' in its name must still find its files.
std::string escapeGlob(const char* text) {
  // For example, "a[1]" becomes "a\[1\]", which glob reads as the plain name.
  std::string out;
  for (const char* c = text; *c; ++c) {
    if (*c == '*' || *c == '?' || *c == '[' || *c == ']' || *c == '\\') out += '\\';
    out += *c;
  }
  return out;
}

void addMatches(const char* base, const char* pattern, std::vector<std::string>& matches) {
  // Only the directory is escaped; the wildcards in the caller's pattern must stay active.
  std::string full = escapeGlob(base) + "/" + pattern;
  glob_t found;
  // A directory without matches makes glob return nonzero and adds nothing. Matches within one
  // directory come sorted, as glob does by default.
  if (glob(full.c_str(), 0, nullptr, &found) == 0) {
    for (size_t i = 0; i < found.gl_pathc; ++i) matches.emplace_back(found.gl_pathv[i]);
  }
  globfree(&found);
}

// The record holds 32-bit times, so a time beyond that range sticks at the nearest limit instead
// of wrapping round.
int32_t clampTime(time_t time) {
  if (time > INT32_MAX) return INT32_MAX;
  if (time < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(time);
}

// Writes at most size - 1 characters and the terminating zero; a null output is skipped.
void copyCut(char* out, size_t size, const char* text) {
  if (out != nullptr) std::snprintf(out, size, "%s", text);
}

}  // namespace

int _findfirst(const char* pattern, _finddata_t* record) {
  if (pattern == nullptr || record == nullptr) return -1;
  int handle = 0;
  while (handle < kIoMaxSearches && searches()[handle].inUse) ++handle;
  if (handle == kIoMaxSearches) return -1;

  Search& search = searches()[handle];
  search.matches.clear();
  addMatches(vesk_getprefsdir(), pattern, search.matches);
  addMatches(vesk_getdatadir(), pattern, search.matches);
  if (vesk_hascdromdir()) addMatches(vesk_getcdromdir(), pattern, search.matches);
  // Must be set before _findnext is called, which turns away a slot that is not in use.
  search.inUse = true;
  search.next = 0;
  if (_findnext(handle, record) != 0) {
    // The caller gets no handle to close here, so the slot is given back at once.
    _findclose(handle);
    return -1;
  }
  return handle;
}

int _findnext(int handle, _finddata_t* record) {
  if (!validHandle(handle) || record == nullptr) return -1;
  Search& search = searches()[handle];
  while (search.next < search.matches.size()) {
    search.current = search.matches[search.next++];
    struct stat info;
    if (::stat(search.current.c_str(), &info) != 0) continue;  // gone since the search started
    record->attrib = S_ISDIR(info.st_mode) ? kIoDirectoryAttribute : 0;
    record->time_create = 0;
    record->time_access = clampTime(info.st_atime);
    record->time_write = clampTime(info.st_mtime);
    // Sizes of 4 GiB and more are reported as UINT32_MAX rather than losing their upper bits.
    record->size = info.st_size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(info.st_size);
    size_t slash = search.current.rfind('/');
    copyCut(record->name, sizeof record->name,
            search.current.c_str() + (slash == std::string::npos ? 0 : slash + 1));
    return 0;
  }
  return -1;
}

int _findclose(int handle) {
  if (validHandle(handle)) {
    Search& search = searches()[handle];
    search.inUse = false;
    search.matches.clear();
    // Slots last as long as the program, and clear alone would keep the list's memory.
    search.matches.shrink_to_fit();
    search.current.clear();
  }
  return 0;
}

void _splitpath(const char* path, char* drive, char* dir, char* fileName, char* extension) {
  const char* text = path ? path : "";
  // Working buffers as long as the path, so no part can overflow them.
  std::vector<char> d(std::strlen(text) + 2), n(d.size()), e(d.size());
  char driveText[kIoMaxDrive] = "";
  vesk_splitpath(text, driveText, d.data(), n.data(), e.data());
  copyCut(drive, kIoMaxDrive, driveText);
  copyCut(dir, kIoMaxDir, d.data());
  copyCut(fileName, kIoMaxFileName, n.data());
  copyCut(extension, kIoMaxExtension, e.data());
}

void _makepath(char* out, const char* /*drive*/, const char* dir, const char* fileName, const char* extension) {
  if (out == nullptr) return;
  std::string path;
  // The directory is joined as it stands: "saves/" and "a" give "saves/a", but "saves" and "a"
  // give "savesa".
  if (dir) path += dir;
  if (fileName) path += fileName;
  if (extension) {
    if (extension[0] != '.') path += '.';
    path += extension;
  }
  copyCut(out, kIoMaxPath, path.c_str());
}

char* _itoa(int value, char* out, int radix) {
  if (out == nullptr) return out;
  if (radix == 10) {
    std::sprintf(out, "%d", value);
  } else {
    out[0] = '\0';
  }
  return out;
}

int64_t _filelength(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

int _open(const char* path, int flags, int mode) { return ::open(path, flags, static_cast<mode_t>(mode)); }
int _close(int fd) { return ::close(fd); }
ssize_t _read(int fd, void* buffer, size_t count) { return ::read(fd, buffer, count); }
ssize_t _write(int fd, const void* buffer, size_t count) { return ::write(fd, buffer, count); }

int charIndex(const char* text, char c) {
  // Without the test for an empty text, the character zero would be found at index 0 instead of
  // giving -1.
  if (text == nullptr || text[0] == '\0') return -1;
  const char* found = std::strchr(text, c);  // finds the terminating zero for c == 0
  return found ? static_cast<int>(found - text) : -1;
}
