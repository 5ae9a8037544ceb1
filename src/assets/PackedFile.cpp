/*
 * Resolves a name to an entry, opens it and forwards reads, seeks and queries to it. The open
 * method splits the name to choose between the asset tree and a direct file-system path, and
 * stores the entry in mFile only once it has opened. While mFile is null, the reading methods
 * answer with fixed values. The static functions work on names: deletion consults the tree before
 * falling back to the preferences directory, and a search path is tried prefix by prefix.
 */
#include "assets/PackedFile.h"

#include "assets/AssetFile.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "assets/ReadCandidates.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

const char* const kSearchPathSeparator = ";";

void error(const std::string& text) {
  if (ErrorLog::isEnabled('e')) ErrorLog::printString(text);
}

// A name relative to the preferences directory that climbs out of it.
bool leavesPrefsDirectory(const std::string& name) {
  std::vector<std::string> parts;
  tokenize(name, "/", parts);
  // Whole parts are compared, so "a/../b" is caught while "a..b/c" passes.
  for (const std::string& part : parts) {
    if (part == "..") return true;
  }
  return false;
}

}  // namespace

PackedFile::PackedFile(const std::string& name) { open(name, false); }

PackedFile::~PackedFile() { close(); }

bool PackedFile::open(const std::string& name, bool direct) {
  close();
  std::vector<std::string> parts;
  splitPath(name, parts);
  const std::string& directory = parts[1];
  size_t dots = 0;
  while (dots < directory.size() && directory[dots] == '.') ++dots;
  // Refuses a directory part that is empty or only dots, which also guarantees that
  // directory[dots] below is a real character.
  if (dots >= directory.size()) {
    error("PackedFile::open(" + name + "): filename has invalid syntax");
    return false;
  }

  RCPtr<AssetFileEntry> entry;
  // A non-empty first part, or a slash after any leading dots, as in "/data/" or "../data/", marks
  // a file-system path, which needs direct mode.
  if (!parts[0].empty() || directory[dots] == '/') {
    if (!direct) {
      error("PackedFile::open(" + name + "): filename does not specify a game asset file");
      return false;
    }
    RCPtr<FilesystemFile> file = new FilesystemFile(name);
    if (!file->isValid()) {
      error("PackedFile::open(" + name + "): can't find file");
      return false;
    }
    entry = file.get();
  } else {
    RCPtr<AssetFileEntry> found = AssetTree::getInstance()->find(name);
    if (!found) return false;
    // The tree's own entry is not opened here; the handle opens a reader made from it.
    entry = found->makeReader();
  }
  if (ErrorLog::isEnabled('a')) ErrorLog::printString("Opening asset file: " + name);
  if (!entry->open()) return false;
  mFile = entry;
  return true;
}

void PackedFile::close() {
  if (!mFile) return;
  mFile->close();
  mFile = nullptr;
}

int PackedFile::read(void* buffer, int size, int count) { return mFile ? mFile->read(buffer, size, count) : 0; }

int PackedFile::read(char* buffer, int size, int count) { return mFile ? mFile->read(buffer, size, count) : 0; }

int PackedFile::getline(char* buffer, int size) { return mFile ? mFile->gets(buffer, size) : -1; }

int PackedFile::eof() const { return mFile ? mFile->eof() : 1; }

int PackedFile::getc() { return mFile ? mFile->getc() : -1; }

int PackedFile::rewind() { return mFile ? mFile->rewind() : 0; }

int PackedFile::tell() const { return mFile ? mFile->tell() : 0; }

int PackedFile::size() const { return mFile ? mFile->size() : 0; }

// Without a file the answer is 1, because 0 would mean success.
int PackedFile::seek(int offset, int whence) { return mFile ? mFile->seek(offset, whence) : 1; }

std::string PackedFile::getName() const { return mFile ? mFile->getPath() : std::string(); }

std::string PackedFile::getBaseName() const { return mFile ? mFile->getName() : std::string(); }

std::istream& PackedFile::getStream() {
  if (!mFile) {
    ErrorLog::suspend(__FILE__, __LINE__, "!! mFile");
    // A stream without a buffer: every read fails at once.
    static std::istream noStream(nullptr);
    return noStream;
  }
  return mFile->getStream();
}

bool PackedFile::exists(const std::string& name) {
  struct stat info;
  std::string found;
  int failure = 0;
  return statReadCandidate(name, found, info, failure);
}

bool PackedFile::deleteFile(const std::string& name) {
  int failure = 0;
  return deleteFile(name, failure);
}

bool PackedFile::deleteFile(const std::string& name, int& failure) {
  failure = 0;
  // Absolute and climbing names are rejected before a path is built from them.
  if (name.empty() || name[0] == '/' || leavesPrefsDirectory(name)) {
    failure = EINVAL;
  } else {
    // The file the asset tree reads for the name, where it lies (a loose
    // file under the program directory); else the one under the
    // preferences directory. An archive member is no file of its own.
    AssetTree* tree = AssetTree::getInstance();
    const RCPtr<AssetFileEntry> entry = tree->find(name);
    const auto* loose = dynamic_cast<const AssetFile*>(entry.get());
    std::string path = prefsPath(name);
    // A loose file's own path replaces the preferences path. Any other entry sets EROFS, so the
    // removal below is not attempted; with no entry at all, the preferences path stands.
    if (loose != nullptr && !loose->getFilePath().empty()) {
      path = loose->getFilePath();
    } else if (entry) {
      failure = EROFS;
    }
    if (failure == 0 && std::remove(path.c_str()) == 0) {
      // The tree forgets the name only after the removal succeeded; otherwise it would lose a file
      // that still exists.
      tree->remove(name);
      return true;
    }
    // Reads errno straight after the failed removal, but keeps an EROFS set above.
    if (failure == 0) failure = errno;
  }
  error("PackedFile::deleteFile(" + name + "): Couldn't delete file. " + std::strerror(failure) + ".");
  return false;
}

bool PackedFile::makeUserDirectory(const std::string& name) {
  if (leavesPrefsDirectory(name)) return false;
  // Creates just the last directory of the path: a missing parent or an existing directory gives
  // false.
  return ::mkdir(prefsPath(name).c_str(), 0777) == 0;
}

void PackedFile::parseSearchPath(SearchPath& searchPath, const std::string& text) {
  tokenize(text, kSearchPathSeparator, searchPath);
  for (std::string& prefix : searchPath) {
    // "maps;mods/x" becomes "maps/" and "mods/x/", so openOnSearchPath can simply join prefix and
    // name.
    if (prefix.back() != '/') prefix += '/';
  }
}

bool PackedFile::openOnSearchPath(PackedFile& file, const std::string& name, const SearchPath& searchPath,
                                  bool direct) {
  for (const std::string& prefix : searchPath) {
    // The first prefix that opens wins. Each failed try leaves the handle empty, but an empty
    // search path leaves it untouched.
    if (file.open(prefix + name, direct)) return true;
  }
  return false;
}

void PackedFile::setVerify(bool) {}
