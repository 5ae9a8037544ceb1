#ifndef QV_ASSETS_ASSETTREE_H
#define QV_ASSETS_ASSETTREE_H

#include "assets/AssetDir.h"
#include "assets/AssetFileEntry.h"
#include "util/RCPtr.h"
#include "util/Singleton.h"

#include <set>
#include <string>

// The one in-memory index of the game files. Built once, completely, when it
// is first used: it finds the program directory, reads the directory of
// every pak archive in "modules" and then sweeps the loose files of every
// directory the archives mention into the same tree. Where a loose file and
// an archive member (or two members) share a relative name, the newer wins,
// and on a tie the one filed later (a later archive in name order, a loose
// file over any member). A directory no archive mentions is not indexed:
// lookups in it ask the file system every time.
class AssetTree : public Singleton<AssetTree> {
public:
  AssetTree();
  ~AssetTree() override;

  // The entry of a relative name, or none. The caller opens it.
  RCPtr<AssetFileEntry> find(const std::string& path) const;
  // Fills the set (emptied first) with directory + "/" + name for every
  // file of the directory whose extension (given without its dot) matches.
  void findMatchingFiles(const std::string& directory, const std::string& extension,
                         std::set<std::string>& result) const;
  // The path text of the entry find answers, or "".
  std::string getPath(const std::string& path) const;

  const std::string& getProgramDirectory() const { return mProgramDirectory; }
  void setProgramDirectory(const std::string& directory) { mProgramDirectory = directory; }

  // Files an entry under a relative path, making the directories on the
  // way; true when it was stored.
  bool insert(const std::string& path, const RCPtr<AssetFileEntry>& entry);
  RCPtr<AssetDir> findDirectory(const std::string& path) const;
  // Forgets the entry of a relative path (a file deleted from the disk);
  // true when the tree had one.
  bool remove(const std::string& path);

  // Files the loose files of one directory of the program directory (its
  // relative path as the sweep builds it).
  void sweepDirectory(const std::string& relativePath);

private:
  void chooseProgramDirectory();
  void scanArchives();
  void readArchive(const std::string& fileName);

  RCPtr<AssetDir> mRoot;
  std::string mProgramDirectory;
};

#endif
