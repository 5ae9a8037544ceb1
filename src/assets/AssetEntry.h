#ifndef QV_ASSETS_ASSETENTRY_H
#define QV_ASSETS_ASSETENTRY_H

#include "util/RCObject.h"

#include <string>

// What every node of the asset tree has: a name (the last path component)
// and the path under which the asset layer knows it. Base of the directory
// nodes and of every file entry; shared through counted references.
class AssetEntry : public RCObject {
public:
  AssetEntry() = default;

  virtual const std::string& getName() const { return mName; }
  virtual std::string getPath() const { return mPath; }
  virtual void setName(const std::string& name) { mName = name; }
  virtual void setPath(const std::string& path) { mPath = path; }

protected:
  AssetEntry(const AssetEntry&) = default;
  AssetEntry& operator=(const AssetEntry&) = delete;

private:
  std::string mPath;
  std::string mName;
};

#endif
