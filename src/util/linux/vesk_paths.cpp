/*
 * Keeps the product name, the version and the program's directories in process-wide buffers and
 * builds file paths from them. vesk_setproduct has to run before vesk_initpaths, which puts the
 * product name into the data variable and the preferences path. The getters hand out pointers to
 * the shared buffers, so a later change shows through pointers fetched earlier. Data files are
 * looked for in the data directory first and then, if one is set, in the CD-ROM directory.
 */
#include "util/linux/vesk_paths.h"

#include "util/linux/vesk_pathsearch.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mntent.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kMaxProduct = 100;
constexpr size_t kMaxFullVersion = 255;
constexpr size_t kMaxDataDir = 4095;
constexpr size_t kMaxCdromDir = 4094;

char gProductName[kMaxProduct + 1];
char gVersion[kMaxProduct + 1];
char gFullVersion[kMaxFullVersion + 1];
// Plain buffers, not strings: the error log reads the preferences directory
// from static constructors, before any string of this unit could be built.
constexpr size_t kPathBuffer = 4096;
char gHomeDir[kPathBuffer];
char gDataDir[kPathBuffer];
char gPrefsDir[kPathBuffer];
char gCdromDir[kPathBuffer];

// Here and in copyText, max leaves out the terminator, so dest needs max + 1 bytes; longer text is
// cut.
void setText(char* dest, const std::string& text, size_t max) {
  std::snprintf(dest, max + 1, "%s", text.c_str());
}
VeskCdPromptFunc gPromptFunc = nullptr;
// True while the prompt callback runs, so that a path lookup made from inside it does not prompt
// again.
bool gInPrompt = false;

void copyText(char* dest, const char* src, size_t max) {
  std::snprintf(dest, max + 1, "%s", src ? src : "");
}

// The out buffer must hold length + 1 bytes, since length leaves out the terminator. With length
// 5, "/data" and "a.txt" are cut to "/data". An empty dir gives a name in the root directory.
char* joinPath(const std::string& dir, const char* name, char* out, size_t length) {
  std::string joined = dir + "/" + (name ? name : "");
  if (joined.size() > length) joined.resize(length);
  std::memcpy(out, joined.c_str(), joined.size() + 1);
  return out;
}

bool readable(const char* path) { return access(path, R_OK) == 0; }

// A home that cannot hold the preferences directory must not stop the game:
// it runs with a fresh private directory under the temporary directory and
// says so, knowing that nothing written there is kept for the next run.
void usePrivateFallbackPrefsDir(int reason) {
  std::fprintf(stderr, "Couldn't create the %s preferences directory %s: %s\n", gProductName, gPrefsDir,
               std::strerror(reason));
  const char* tmp = std::getenv("TMPDIR");
  // A relative TMPDIR is passed over, because the result would depend on the working directory.
  const std::string tmpDir = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
  const std::string pattern = tmpDir + "/" + gProductName + "-prefs-XXXXXX";
  // mkdtemp writes the final name over the X characters, so it needs a writable, terminated
  // buffer.
  std::vector<char> dir(pattern.begin(), pattern.end());
  dir.push_back('\0');
  if (pattern.size() < kPathBuffer && mkdtemp(dir.data()) != nullptr) {
    setText(gPrefsDir, dir.data(), kPathBuffer - 1);
    std::fprintf(stderr, "Using %s for this run; settings, logs and saved files will not be kept.\n", gPrefsDir);
  } else {
    std::fprintf(stderr, "No preferences directory: settings, logs and saved files will not be kept.\n");
  }
}

}  // namespace

void vesk_setproduct(const char* name, const char* version, const char* description) {
  copyText(gProductName, name, kMaxProduct);
  copyText(gVersion, version, kMaxProduct);
  // Built from the stored version, so gVersion has to be filled first.
  std::snprintf(gFullVersion, sizeof gFullVersion, "%s %s", description ? description : "", gVersion);
}

const char* vesk_getproductname() { return gProductName; }
const char* vesk_getversion() { return gVersion; }
const char* vesk_getfullversion() { return gFullVersion; }

// HOME wins over the password database, and "." is the last resort. The buffer is refilled on each
// call.
const char* vesk_gethomedir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr) {
    setText(gHomeDir, home, kPathBuffer - 1);
    return gHomeDir;
  }
  uid_t uid = getuid();
  setpwent();
  for (struct passwd* pw = getpwent(); pw != nullptr; pw = getpwent()) {
    if (pw->pw_uid == uid) {
      setText(gHomeDir, pw->pw_dir ? pw->pw_dir : ".", kPathBuffer - 1);
      endpwent();
      return gHomeDir;
    }
  }
  endpwent();
  setText(gHomeDir, ".", kPathBuffer - 1);
  return gHomeDir;
}

void vesk_initpaths(const char* argv0, bool makeDirs) {
  const std::string program = argv0 ? argv0 : "";
  const std::string home = vesk_gethomedir();
  if (gProductName[0] == '\0') vesk_setproduct(program.c_str(), "0.1", "");

  std::string executable;
  // A name with a slash is already a path, as in the shell; a bare name has to be looked up along
  // PATH.
  if (program.find('/') != std::string::npos) {
    executable = program;
  } else {
    vesk_searchpath(program.c_str(), home.c_str(), executable);
  }

  char resolved[PATH_MAX];
  // Links are resolved, so a link /usr/bin/game to /opt/game/game gives the data directory
  // /opt/game. If this fails, gDataDir keeps what it had.
  if (realpath(executable.c_str(), resolved) != nullptr) {
    std::string full = resolved;
    size_t slash = full.rfind('/');
    setText(gDataDir, slash == std::string::npos ? std::string() : full.substr(0, slash), kMaxDataDir);
  }

  std::string variable;
  // The product "quiz" reads QUIZ_DATA. It is applied after the executable's folder and so
  // overrides it. The cast keeps negative char values away from toupper, which does not accept
  // them.
  for (const char* c = gProductName; *c; ++c) variable += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  variable += "_DATA";
  if (const char* dataEnv = std::getenv(variable.c_str())) setText(gDataDir, dataEnv, kMaxDataDir);

  std::string root = home + "/.vesk/";
  if (!makeDirs) {
    // The path is still filled in, but nothing is created or tested.
    setText(gPrefsDir, root + gProductName, kPathBuffer - 1);
    return;
  }
  // The shared root comes first because mkdir makes one level only. Its result is not looked at
  // here: the access test at the end decides whether the directory can be used.
  if (access(root.c_str(), W_OK) != 0) {
    std::printf("Creating Vesk preferences directory: %s\n", root.c_str());
    mkdir(root.c_str(), 0700);
  }
  setText(gPrefsDir, root + gProductName, kPathBuffer - 1);
  if (access(gPrefsDir, W_OK) != 0) {
    std::printf("Creating %s preferences directory: %s\n", gProductName, gPrefsDir);
    mkdir(gPrefsDir, 0700);
  }
  std::fflush(stdout);
  if (access(gPrefsDir, W_OK) != 0) usePrivateFallbackPrefsDir(errno);
}

const char* vesk_getdatadir() { return gDataDir; }
const char* vesk_getprefsdir() { return gPrefsDir; }

char* vesk_getdatapath(const char* name, char* out, size_t length) {
  joinPath(gDataDir, name, out, length);
  // When the file is in neither place, out is left with the CD-ROM path.
  if (!readable(out) && vesk_hascdromdir()) joinPath(gCdromDir, name, out, length);
  return out;
}

char* vesk_getdatapathprompt(const char* name, char* out, size_t length) {
  joinPath(gDataDir, name, out, length);
  if (readable(out) || !vesk_hascdromdir()) return out;
  joinPath(gCdromDir, name, out, length);
  if (!readable(out) && gPromptFunc != nullptr && !gInPrompt) {
    gInPrompt = true;
    // The callback is asked again for as long as it answers 0, so it must answer something else to
    // give up.
    while (gPromptFunc(name) == 0) {
    }
    gInPrompt = false;
  }
  return out;
}

char* vesk_getprefspath(const char* name, char* out, size_t length) { return joinPath(gPrefsDir, name, out, length); }
char* vesk_getcdrompath(const char* name, char* out, size_t length) { return joinPath(gCdromDir, name, out, length); }

bool vesk_hascdromdir() { return gCdromDir[0] != '\0'; }
void vesk_setcdromdir(const char* path) { copyText(gCdromDir, path, kMaxCdromDir); }
const char* vesk_getcdromdir() { return gCdromDir; }
void vesk_setcdpromptfunc(VeskCdPromptFunc func) { gPromptFunc = func; }

unsigned long long vesk_getfreespace(const char* path) {
  struct statvfs info;
  // An answer of 0 can mean a full file system or a path that could not be examined.
  if (path == nullptr || statvfs(path, &info) != 0) return 0;
  return static_cast<unsigned long long>(info.f_bsize) * info.f_bavail / 1024;
}

// Answers 1 with the mount point in out, 0 when the device is not in the table, and -1 on failure.
// Both device names are resolved before they are compared, so a link such as /dev/cdrom matches
// the device it points to.
int vesk_getmountpoint(const char* device, char* out, size_t size) {
  if (device == nullptr) {
    if (out && size) out[0] = '\0';
    return -1;
  }
  char wanted[PATH_MAX];
  if (realpath(device, wanted) == nullptr) {
    std::perror("realpath() on your CD-ROM failed");
    return -1;
  }
  std::memset(out, 0, size);
  FILE* table = setmntent("/etc/mtab", "r");
  if (table == nullptr) return -1;
  int result = 0;
  for (struct mntent* entry = getmntent(table); entry != nullptr; entry = getmntent(table)) {
    std::string candidate = entry->mnt_fsname;
    // Supermount entries name the device in their options: "dev=/dev/cdrom,fs=iso9660" gives
    // "/dev/cdrom". Without a comma, the rest of the text is taken.
    if (std::strcmp(entry->mnt_type, "supermount") == 0) {
      std::string options = entry->mnt_opts;
      size_t dev = options.find("dev=");
      if (dev != std::string::npos) candidate = options.substr(dev + 4, options.find(',', dev) - (dev + 4));
    }
    char resolved[PATH_MAX];
    if (candidate.compare(0, 4, "/dev") == 0 && realpath(candidate.c_str(), resolved) != nullptr &&
        std::strcmp(resolved, wanted) == 0) {
      // A mount point cut to fit the output would name another directory.
      if (std::strlen(entry->mnt_dir) < size) {
        std::memcpy(out, entry->mnt_dir, std::strlen(entry->mnt_dir) + 1);
        result = 1;
      } else {
        result = -1;
      }
      break;
    }
  }
  endmntent(table);
  return result;
}

// Splits "/data/maps/one.map" into "/data/maps/", "one" and ".map". Only the last dot counts, so
// "a.tar.gz" gives "a.tar" and ".gz". The drive comes back empty. drive and dir may be null, name
// and ext may not, and the buffers must be large enough for their parts.
void vesk_splitpath(const char* path, char* drive, char* dir, char* name, char* ext) {
  std::string p = path ? path : "";
  if (drive) drive[0] = '\0';
  size_t sep = p.rfind('/');
  // Backslashes count only in a path without any slash; the directory then still ends in "/".
  if (sep == std::string::npos) sep = p.rfind('\\');
  std::string file = p;
  std::string directory;
  if (sep != std::string::npos) {
    file = p.substr(sep + 1);
    directory = p.substr(0, sep) + "/";
  }
  std::string extension;
  size_t dot = file.rfind('.');
  if (dot != std::string::npos) {
    extension = file.substr(dot);
    file.resize(dot);
  }
  if (dir) std::strcpy(dir, directory.c_str());
  std::strcpy(name, file.c_str());
  std::strcpy(ext, extension.c_str());
}
