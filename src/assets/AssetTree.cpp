/*
 * Builds and queries the index of game files. The constructor picks the program directory, reads
 * the archives and then sweeps loose files, in that order, because the archive entries create the
 * directory nodes the sweep visits. Both sources go through insert, which walks or creates the
 * nodes and lets the last one decide whether the entry is stored. Lookups split a path in the same
 * way: a directory with a node is answered from the tree alone, while one without a node is looked
 * up on disk at each call.
 */
#include "assets/AssetTree.h"

#include "assets/AssetFile.h"
#include "assets/AssetPakMember.h"
#include "assets/DirectoryGuard.h"
#include "assets/PakCached.h"
#include "assets/PakFormat.h"
#include "assets/QvFile.h"
#include "assets/ReadCandidates.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"
#include "util/linux/io.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <glob.h>
#include <sstream>
#include <vector>

namespace {

const char* const kModulesDirectory = "modules";
const char* const kArchivePattern = "*.pak";
// Backslash and colon separate too, so "maps\town" and "maps/town" lead to the same node.
const char* const kPathSeparators = "/\\:";
const char* const kParentDirectory = "..";

void traceTree(const std::string& text) {
  if (ErrorLog::isEnabled('t')) ErrorLog::printString(text);
}

void error(const std::string& text) {
  if (ErrorLog::isEnabled('e')) ErrorLog::printString(text);
}

std::string ordinal(unsigned int number) {
  std::ostringstream text;
  writeOrdinal(text, number);
  return text.str();
}

// Name and extension of a path, as splitPath gives them.
std::string fileNameOf(const std::vector<std::string>& parts) { return parts[2] + parts[3]; }

// Compares whole path parts, so "a/../b" is caught while a name such as "a..b" passes.
bool namesParentDirectory(const std::string& memberName) {
  std::vector<std::string> parts;
  tokenize(memberName, kPathSeparators, parts);
  for (const std::string& part : parts) {
    if (part == kParentDirectory) return true;
  }
  return false;
}

// A loose file entry for the file that will really be opened for the full
// name: its time and size are that file's. None when no candidate exists.
RCPtr<AssetFile> looseFile(const std::string& fullName, int& error) {
  struct stat info;
  std::string found;
  if (!statReadCandidate(fullName, found, info, error)) return RCPtr<AssetFile>();
  // A directory can satisfy the stat as well; it is reported through error as EISDIR, so that a
  // caller can tell it from a missing file.
  if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
    return RCPtr<AssetFile>();
  }
  // The entry keeps its size as an int, so a longer file is recorded as INT_MAX rather than a
  // wrapped number.
  const int size = info.st_size > INT_MAX ? INT_MAX : static_cast<int>(info.st_size);
  RCPtr<AssetFile> file = new AssetFile(info.st_mtime, size);
  // Recording the candidate that was examined makes a later open read the same file that gave the
  // time and size.
  file->setFilePath(found);
  return file;
}

// The plain names of the files (and, unless skipped, directories) that
// match the pattern: under the preferences and the data directory, where
// _findfirst searches, and under the working directory, which is the
// program directory while the tree is built. The game folder the program
// runs from need not be the folder of its executable (the data directory).
std::set<std::string> matchingNames(const std::string& pattern, bool skipDirectories) {
  // Both searches below add to one set, so a name found by each appears once and the result is
  // sorted.
  std::set<std::string> names;
  _finddata_t match;
  const int search = _findfirst(pattern.c_str(), &match);
  if (search != -1) {
    do {
      if (!skipDirectories || !(match.attrib & kIoDirectoryAttribute)) names.insert(match.name);
    } while (_findnext(search, &match) == 0);
    _findclose(search);
  }
  glob_t found;
  if (glob(pattern.c_str(), 0, nullptr, &found) == 0) {
    for (size_t i = 0; i < found.gl_pathc; ++i) {
      const std::string path = found.gl_pathv[i];
      struct stat info;
      // A match can vanish before the stat, or be a link without a target; it is passed over.
      if (::stat(path.c_str(), &info) != 0) continue;
      if (skipDirectories && S_ISDIR(info.st_mode)) continue;
      const size_t slash = path.rfind('/');
      // glob returns the path with the pattern's directory in front, while _findfirst gives bare
      // names; cutting at the last slash makes the two agree.
      names.insert(slash == std::string::npos ? path : path.substr(slash + 1));
    }
  }
  globfree(&found);
  return names;
}

// Sweeps the loose files of every directory node it is handed.
class SweepStandaloneDir : public AssetDir::Functor<AssetDir> {
public:
  explicit SweepStandaloneDir(AssetTree* tree) : mTree(tree) {}
  void operator()(const std::string& parentPath, AssetDir* directory) override {
    mTree->sweepDirectory(parentPath.empty() ? directory->getName() : parentPath + "/" + directory->getName());
  }

private:
  AssetTree* mTree;
};

// Collects the files of one directory node whose extension matches.
class MatchesExtension : public AssetDir::Functor<AssetFileEntry> {
public:
  MatchesExtension(const std::string& directory, const std::string& extension, std::set<std::string>* result)
      : mDirectory(directory), mExtension(extension), mResult(result) {}
  void operator()(const std::string&, AssetFileEntry* file) override {
    std::vector<std::string> parts;
    splitPath(file->getName(), parts);
    std::string extension = parts[3];
    std::string wanted = mExtension;
    // Both sides are put in upper case on copies, so ".Tga" matches ".tga" while the result keeps
    // the file's own spelling.
    toUpperCase(extension);
    toUpperCase(wanted);
    if (extension != wanted) return;
    traceTree("AssetTree::findMatchingFiles: found " + file->getName());
    mResult->insert(mDirectory + "/" + file->getName());
  }

private:
  std::string mDirectory;
  std::string mExtension;
  std::set<std::string>* mResult;
};

}  // namespace

// If no program directory is found or it can't be entered, the tree keeps just its empty root, and
// lookups still work on that.
AssetTree::AssetTree() : mRoot(new AssetDir) {
  DirectoryGuard guard;
  chooseProgramDirectory();
  if (mProgramDirectory.empty()) return;
  if (!guard.changeTo(mProgramDirectory)) {
    error("AssetTree::AssetTree(): Couldn't change to base directory " + mProgramDirectory);
    return;
  }
  scanArchives();
  SweepStandaloneDir sweep(this);
  // The walk covers the nodes below the root, so the root gets a call of its own afterwards.
  mRoot->forEachSubdirRecursive(sweep, std::string());
  sweep(std::string(), mRoot.get());
}

AssetTree::~AssetTree() = default;

void AssetTree::chooseProgramDirectory() {
  // The first non-empty choice wins: the user's registry entry, then the machine's, then the
  // "homeDirectory" text.
  std::string choice = util::RegistryMap::lookup("user/Program_Directory").getString();
  if (choice.empty()) choice = util::RegistryMap::lookup("machine/Program_Directory").getString();
  if (choice.empty()) {
    if (const std::string* home = namedTexts().find("homeDirectory")) choice = *home;
  }
  if (choice.empty()) {
    error(
        "AssetTree::AssetTree(): Registry entry Program_Directory is not valid and we didn't get one from the "
        "command line. Quintaver is probably not installed correctly.");
    return;
  }
  while (!choice.empty() && choice.back() == '/') choice.pop_back();
  // Stored without trailing slashes, because the other methods add their own when joining:
  // "/games/qv//" is kept as "/games/qv".
  mProgramDirectory = choice;
}

void AssetTree::scanArchives() {
  // Sorted and without repeats: an archive name found under several search
  // bases is read once.
  const std::string pattern = std::string(kModulesDirectory) + "/" + kArchivePattern;
  // The pattern is relative, so this must run while the program directory is the working
  // directory. The names come back without their folder, which readArchive puts in front again.
  for (const std::string& name : matchingNames(pattern, false)) readArchive(name);
}

// Reads the header, jumps to the archive's directory and makes one member for each acceptable
// entry. The members hold counted references to the archive, which therefore outlives this call as
// long as one of them exists.
void AssetTree::readArchive(const std::string& fileName) {
  traceTree("AssetTree::AssetTree(): found packed file " + fileName);
  RCPtr<PakCached> archive = new PakCached(std::string(kModulesDirectory) + "/" + fileName);
  const std::string& path = archive->getPath();
  if (!archive->open()) {
    error("AssetTree::AssetTree(): can't open " + path + ", even though it was returned by DirectoryReader");
    return;
  }
  const int handle = archive->getHandle();
  const int archiveSize = Qvfsize(&handle);

  unsigned char header[kPakHeaderSize];
  const unsigned headerSize = kPakHeaderSize;
  const int one = 1;
  PakHeader fields;
  // Each step runs only if the one before it succeeded: an incomplete header is never decoded, and
  // an offset from a refused header is never used for the seek.
  bool valid = Qvfread(header, &headerSize, &one, &handle) == 1 && decodePakHeader(header, fields);
  if (valid) valid = Qvfseek(&handle, &fields.directoryOffset, &kQvfSeekSet) == 0;
  if (!valid) {
    error("AssetTree::AssetTree(): invalid file header in " + path);
    return;
  }

  const unsigned entrySize = kPakEntrySize;
  unsigned int number = 1;
  // p counts directory bytes in 64 bits, so stepping past the last entry does not wrap before the
  // comparison. number runs alongside from 1 and serves the messages.
  for (uint64_t p = 0; p < fields.directoryLength; p += kPakEntrySize, ++number) {
    unsigned char raw[kPakEntrySize];
    // Entries follow one another without a seek, so after a failed read there is no known place to
    // go on from. Members filed before it stay in the tree.
    if (Qvfread(raw, &entrySize, &one, &handle) != 1) {
      error("AssetTree::AssetTree(): couldn't read " + ordinal(number) + " directory entry from " + path);
      break;
    }
    const PakEntry entry = decodePakEntry(raw);
    traceTree("AssetTree::AssetTree(): " + path + " has entry " + entry.name);
    // A member must lie wholly inside its archive, or its reads would hand
    // out bytes of the directory or of other members.
    if (!pakEntryFits(entry, archiveSize)) {
      // A bad entry costs only itself: its record has been read in full, so the handle already
      // stands at the next one.
      error("CORRUPTED ASSET?: AssetTree::AssetTree(): " + ordinal(number) + " directory entry of " + path + " (" +
            entry.name + ") lies outside the archive, skipped");
      continue;
    }
    if (namesParentDirectory(entry.name)) {
      error("CORRUPTED ASSET?: AssetTree::AssetTree(): " + ordinal(number) + " directory entry of " + path + " (" +
            entry.name + ") names a place outside the program directory, skipped");
      continue;
    }
    RCPtr<AssetPakMember> member = new AssetPakMember(archive, entry.offset, entry.length);
    // The path text shows the archive with the entry name in parentheses, while the tree files the
    // member under the entry name alone. That lets it compete with a loose file of the same
    // relative name.
    member->setPath(path + "(" + entry.name + ")");
    insert(entry.name, member.get());
  }
}

void AssetTree::sweepDirectory(const std::string& relativePath) {
  traceTree("AssetTree::AssetTree(): searching directory " + relativePath);
  const std::string pattern = mProgramDirectory + "/" + relativePath + "/*";
  // Directories are left out of the matches, so a subfolder that no archive mentions does not get
  // a node from the sweep.
  for (const std::string& match : matchingNames(pattern, true)) {
    const std::string name = relativePath + "/" + match;
    int failure = 0;
    RCPtr<AssetFile> file = looseFile(mProgramDirectory + "/" + name, failure);
    if (!file) continue;  // gone since the search, or no longer a file
    traceTree("AssetTree::AssetTree(): found standalone " + name);
    // The path is the name relative to the program directory; the real place on disk stays in the
    // file path looseFile recorded.
    file->setPath(name);
    insert(name, file.get());
  }
}

// For "textures/walls/brick.tga" the directory part gives the nodes "textures" and "walls",
// created if absent, and "brick.tga" is offered to the latter. The result is that node's answer,
// so false means the entry was not stored.
bool AssetTree::insert(const std::string& path, const RCPtr<AssetFileEntry>& entry) {
  std::vector<std::string> parts;
  splitPath(path, parts);
  std::vector<std::string> directories;
  tokenize(parts[1], kPathSeparators, directories);
  RCPtr<AssetDir> node = mRoot;
  for (const std::string& directory : directories) node = node->getOrCreateSubdir(directory);
  return node->insert(fileNameOf(parts), entry);
}

bool AssetTree::remove(const std::string& path) {
  std::vector<std::string> parts;
  splitPath(path, parts);
  RCPtr<AssetDir> directory = findDirectory(parts[1]);
  // An untracked directory gives false without creating a node.
  return directory && directory->removeFile(fileNameOf(parts));
}

// Walks down from the root without creating anything. A path with no parts yields the root itself;
// the first missing part ends the walk with a null pointer.
RCPtr<AssetDir> AssetTree::findDirectory(const std::string& path) const {
  std::vector<std::string> directories;
  tokenize(path, kPathSeparators, directories);
  RCPtr<AssetDir> node = mRoot;
  for (const std::string& directory : directories) {
    node = node->findSubdir(directory);
    if (!node) break;
  }
  return node;
}

RCPtr<AssetFileEntry> AssetTree::find(const std::string& path) const {
  std::vector<std::string> parts;
  splitPath(path, parts);
  // A tracked directory has the final word, even when it has no such file: one that appears on
  // disk after the build stays unknown until it is inserted or its directory is swept again.
  if (RCPtr<AssetDir> directory = findDirectory(parts[1])) return directory->findFile(fileNameOf(parts));

  const std::string fullName = mProgramDirectory + "/" + path;
  int failure = 0;
  RCPtr<AssetFile> file = looseFile(fullName, failure);
  if (!file) {
    traceTree("AssetTree::find(" + fullName + "): not tracking directory, not in filesystem");
    // A missing file is an ordinary answer and is only traced. Other failures, including a
    // directory of that name, are logged as errors.
    if (failure != ENOENT) error("AssetTree::find(" + fullName + "): can't read timestamp");
    return RCPtr<AssetFileEntry>();
  }
  traceTree("AssetTree::find(" + fullName + "): not tracking directory, found in filesystem");
  file->setPath(path);
  // This entry does not pass through insert, so both path and name are set here. It is not added
  // to the tree either, and the next lookup makes a new one.
  file->setName(fileNameOf(parts));
  return file.get();
}

std::string AssetTree::getPath(const std::string& path) const {
  RCPtr<AssetFileEntry> entry = find(path);
  // For an archive member this is the text with the entry name in parentheses, not a name that can
  // be opened on disk.
  return entry ? entry->getPath() : std::string();
}

void AssetTree::findMatchingFiles(const std::string& directory, const std::string& extension,
                                  std::set<std::string>& result) const {
  result.clear();
  if (RCPtr<AssetDir> node = findDirectory(directory)) {
    traceTree("AssetTree::findMatchingFiles(" + directory + ", " + extension + "): found directory, reading cache");
    // The dot is added because the comparison uses the extension with its dot. An empty extension
    // stays empty and so selects files that have none.
    MatchesExtension matches(directory, extension.empty() ? std::string() : "." + extension, &result);
    node->forEachFile(matches, std::string());
    return;
  }
  traceTree("AssetTree::findMatchingFiles(" + directory + ", " + extension +
        "): not tracking this directory, reading filesystem");
  const std::string pattern = mProgramDirectory + "/" + directory + "/*." + extension;
  _finddata_t match;
  const int search = _findfirst(pattern.c_str(), &match);
  if (search == -1) return;
  do {
    // In a do loop, continue goes to the condition, so _findnext still advances past the
    // directory.
    if (match.attrib & kIoDirectoryAttribute) continue;
    traceTree(std::string("AssetTree::findMatchingFiles: found ") + match.name);
    result.insert(directory + "/" + match.name);
  } while (_findnext(search, &match) == 0);
  _findclose(search);
}
