/*
 * Supplies the files the template language reads, either through C stdio or through an entry of
 * the asset layer, behind one interface. A caller asks sourceFileProvider() for a file, gets an
 * object that is not yet open, and must call open() before it reads. Both kinds of file report
 * failure by return value.
 */
#include "template/SourceFile.h"

#include "assets/AssetFileEntry.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "util/RCPtr.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace kint {

namespace {

class DiskSourceFile : public SourceFile {
public:
  explicit DiskSourceFile(std::string path) : mPath(std::move(path)) {}
  ~DiskSourceFile() override {
    if (mFile != nullptr) std::fclose(mFile);
  }

  bool open() override {
    // Opening again closes the old handle first, so it is not leaked and reading restarts at the
    // beginning.
    if (mFile != nullptr) std::fclose(mFile);
    mFile = std::fopen(mPath.c_str(), "rb");
    return mFile != nullptr;
  }
  bool seek(long offset, int origin) override { return mFile != nullptr && std::fseek(mFile, offset, origin) == 0; }
  int gets(char* buffer, int size) override {
    // With size 1 there is room for the terminator alone, and a reader would never advance. With
    // size 4, "abcdef" and a line feed come back as 3, 3 and 1 characters.
    if (mFile == nullptr || size < 2) return -1;
    if (std::fgets(buffer, size, mFile) == nullptr) return -1;
    return static_cast<int>(std::strlen(buffer));
  }
  long tell() override { return mFile != nullptr ? std::ftell(mFile) : -1; }

private:
  std::string mPath;
  std::FILE* mFile = nullptr;
};

bool isRegularFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A game file or a file-system file of the asset layer.
class AssetSourceFile : public SourceFile {
public:
  explicit AssetSourceFile(RCPtr<AssetFileEntry> entry) : mEntry(std::move(entry)) {}
  ~AssetSourceFile() override { mEntry->close(); }

  bool open() override { return mEntry->open(); }
  bool seek(long offset, int origin) override {
    // The entry takes an int, so a larger offset is refused before the cast could change it.
    if (offset < 0 || offset > INT32_MAX) return false;
    int whence = origin == SEEK_CUR ? AssetFileEntry::kSeekCur
                                    : (origin == SEEK_END ? AssetFileEntry::kSeekEnd : AssetFileEntry::kSeekSet);
    return mEntry->seek(static_cast<int>(offset), whence) == 0;
  }
  int gets(char* buffer, int size) override {
    if (size < 2 || mEntry->gets(buffer, size) < 0) return -1;
    return static_cast<int>(std::strlen(buffer));
  }
  long tell() override { return mEntry->tell(); }

private:
  RCPtr<AssetFileEntry> mEntry;
};

// Game files through the asset tree (pak archives and loose files under
// the program directory), other paths as plain files.
class AssetProvider : public SourceFileProvider {
public:
  std::unique_ptr<SourceFile> findGameFile(const std::string& name) override {
    RCPtr<AssetFileEntry> found = AssetTree::getInstance()->find(name);
    if (!found) return nullptr;
    return makeAssetSourceFile(found);
  }
  std::unique_ptr<SourceFile> findFilesystemFile(const std::string& path) override {
    // A directory can exist under the path too, so existence alone is not enough.
    if (!isRegularFile(path)) return nullptr;
    RCPtr<AssetFileEntry> file = new FilesystemFile(path);
    return std::make_unique<AssetSourceFile>(file);
  }
};

SourceFileProvider* gProvider = nullptr;

}  // namespace

SourceFile::~SourceFile() = default;
SourceFileProvider::~SourceFileProvider() = default;

std::unique_ptr<SourceFile> makeAssetSourceFile(const RCPtr<AssetFileEntry>& entry) {
  // The file gets a reader of its own from the entry instead of using the shared entry itself.
  return std::make_unique<AssetSourceFile>(entry->makeReader());
}

std::unique_ptr<SourceFile> makeDiskSourceFile(const std::string& path) {
  return std::make_unique<DiskSourceFile>(path);
}

// The pointer is kept but not owned: the provider must stay alive until another one, or null,
// replaces it.
void setSourceFileProvider(SourceFileProvider* provider) {
  gProvider = provider;
}

SourceFileProvider& sourceFileProvider() {
  // Built at the first call and kept as the fallback, so null in gProvider is a valid state.
  static AssetProvider assets;
  return gProvider != nullptr ? *gProvider : assets;
}

}  // namespace kint
