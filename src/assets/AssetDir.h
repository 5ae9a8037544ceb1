#ifndef QV_ASSETS_ASSETDIR_H
#define QV_ASSETS_ASSETDIR_H

#include "assets/AssetEntry.h"
#include "assets/AssetFileEntry.h"
#include "util/RCPtr.h"

#include <map>
#include <string>

// A directory node of the asset tree: the file entries of one directory and
// its subdirectories, both by name without regard to letter case. Where two
// entries claim one name, the node keeps the newer.
class AssetDir : public AssetEntry {
public:
  // Orders names character by character after upper-casing each; a name
  // keeps the letter case with which it was first inserted.
  struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };

  // What a traversal hands each file or subdirectory to.
  template <class T>
  class Functor {
  public:
    virtual ~Functor() = default;
    virtual void operator()(const std::string& path, T* item) = 0;
  };

  explicit AssetDir(AssetDir* parent = nullptr) : mParent(parent) {}
  ~AssetDir() override;
  AssetDir(const AssetDir&) = delete;
  AssetDir& operator=(const AssetDir&) = delete;

  // Empty for the root; otherwise the parent's path, the name and "/".
  std::string getPath() const override;

  // Stores the entry under the name unless the entry already there is
  // strictly newer; true when the new one was stored.
  bool insert(const std::string& name, const RCPtr<AssetFileEntry>& entry);
  RCPtr<AssetFileEntry> findFile(const std::string& name) const;
  // Forgets the file of that name; true when there was one.
  bool removeFile(const std::string& name);
  RCPtr<AssetDir> getOrCreateSubdir(const std::string& name);
  RCPtr<AssetDir> findSubdir(const std::string& name) const;

  void forEachFile(Functor<AssetFileEntry>& function, const std::string& path) const;
  void forEachFileRecursive(Functor<AssetFileEntry>& function, const std::string& path) const;
  void forEachSubdir(Functor<AssetDir>& function, const std::string& path) const;
  void forEachSubdirRecursive(Functor<AssetDir>& function, const std::string& path) const;

private:
  AssetDir* mParent;  // not counted: a child never keeps its parent alive
  std::map<std::string, RCPtr<AssetFileEntry>, NameLess> mFiles;
  std::map<std::string, RCPtr<AssetDir>, NameLess> mSubdirs;
};

#endif
