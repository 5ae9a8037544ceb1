/*
 * Keeps a tree of directories in which each node maps names to counted references of its files and
 * subdirectories. NameLess orders both maps, so insertion, lookup and removal agree on which names
 * are the same. Parents own their children, while a child only points back, which getPath uses to
 * climb to the root. Insertion and file lookup report their outcome under the trace letter.
 */
#include "assets/AssetDir.h"

#include "util/ErrorLog.h"

#include <cctype>

namespace {

const char kTraceLetter = 't';

// Bytes from 0x80 up become negative and skip toupper, which is not defined for such values. They
// sort before all ASCII characters: 0xE9 counts as -23, while 'a' counts as 65.
int upperValue(char c) {
  const int value = static_cast<signed char>(c);
  return value >= 0 ? std::toupper(value) : value;
}

void trace(const std::string& text) {
  if (ErrorLog::isEnabled(kTraceLetter)) ErrorLog::printString(text);
}

}  // namespace

bool AssetDir::NameLess::operator()(const std::string& a, const std::string& b) const {
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    const int ca = upperValue(a[i]);
    const int cb = upperValue(b[i]);
    if (ca != cb) return ca < cb;
  }
  // Equal up to the shorter length, the shorter name comes first: "map" stands before "Maps",
  // while "MAPS" and "maps" are one key.
  return a.size() < b.size();
}

AssetDir::~AssetDir() {
  // A subdirectory someone still holds must not reach back to this node.
  for (auto& subdir : mSubdirs) subdir.second->mParent = nullptr;
}

std::string AssetDir::getPath() const {
  // Below an unnamed root, "trees" in "art" gives "art/trees/". A node without a parent starts the
  // path with its own name.
  if (mParent == nullptr) return getName().empty() ? std::string() : getName() + "/";
  return mParent->getPath() + getName() + "/";
}

bool AssetDir::insert(const std::string& name, const RCPtr<AssetFileEntry>& entry) {
  const bool tracing = ErrorLog::isEnabled(kTraceLetter);
  ErrorLogIndent indent(tracing, tracing ? "AssetDir(" + getPath() + ")::insert(" + name + "): " : std::string());
  // The entry takes the name even if it is then turned away. On a replacement the map key keeps
  // its first spelling, while the entry carries the new one.
  entry->setName(name);
  auto found = mFiles.find(name);
  if (found == mFiles.end()) {
    mFiles.emplace(name, entry);
    trace("inserted new entry");
    return true;
  }
  if (tracing) {
    trace("Current entry (" + found->second->getTimestampText() + "), new entry (" + entry->getTimestampText() +
          ")");
  }
  // On equal times the later insertion wins, so the order of insertion matters.
  if (found->second->isNewerThan(*entry)) {
    trace("current entry is more recent, keeping");
    return false;
  }
  trace("new entry is more recent, replacing");
  found->second = entry;
  return true;
}

RCPtr<AssetFileEntry> AssetDir::findFile(const std::string& name) const {
  const bool tracing = ErrorLog::isEnabled(kTraceLetter);
  ErrorLogIndent indent(tracing, tracing ? "AssetDir(" + getPath() + ")::findFile(" + name + "): " : std::string());
  auto found = mFiles.find(name);
  if (found == mFiles.end()) {
    trace("not found");
    return RCPtr<AssetFileEntry>();
  }
  if (tracing) trace("found " + found->second->getPath());
  return found->second;
}

bool AssetDir::removeFile(const std::string& name) { return mFiles.erase(name) > 0; }

RCPtr<AssetDir> AssetDir::getOrCreateSubdir(const std::string& name) {
  auto found = mSubdirs.find(name);
  if (found != mSubdirs.end()) return found->second;
  RCPtr<AssetDir> subdir = new AssetDir(this);
  subdir->setName(name);
  mSubdirs.emplace(name, subdir);
  return subdir;
}

RCPtr<AssetDir> AssetDir::findSubdir(const std::string& name) const {
  auto found = mSubdirs.find(name);
  return found == mSubdirs.end() ? RCPtr<AssetDir>() : found->second;
}

void AssetDir::forEachFile(Functor<AssetFileEntry>& function, const std::string& path) const {
  // The functor must not remove the file it is handed from this node, as that would erase the
  // element the loop stands on.
  for (const auto& file : mFiles) function(path, file.second.get());
}

void AssetDir::forEachFileRecursive(Functor<AssetFileEntry>& function, const std::string& path) const {
  forEachFile(function, path);
  // Paths are joined without a closing slash, unlike those of getPath: a start of "data" reaches
  // "art" as "data/art", and an empty start gives "/art".
  for (const auto& subdir : mSubdirs) subdir.second->forEachFileRecursive(function, path + "/" + subdir.first);
}

void AssetDir::forEachSubdir(Functor<AssetDir>& function, const std::string& path) const {
  for (const auto& subdir : mSubdirs) function(path, subdir.second.get());
}

void AssetDir::forEachSubdirRecursive(Functor<AssetDir>& function, const std::string& path) const {
  forEachSubdir(function, path);
  for (const auto& subdir : mSubdirs) subdir.second->forEachSubdirRecursive(function, path + "/" + subdir.first);
}
