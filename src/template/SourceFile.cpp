#include "template/SourceFile.h"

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
    if (mFile != nullptr) std::fclose(mFile);
    mFile = std::fopen(mPath.c_str(), "rb");
    return mFile != nullptr;
  }
  bool seek(long offset, int origin) override { return mFile != nullptr && std::fseek(mFile, offset, origin) == 0; }
  int gets(char* buffer, int size) override {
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

class DiskProvider : public SourceFileProvider {
public:
  std::unique_ptr<SourceFile> findGameFile(const std::string& name) override { return findFilesystemFile(name); }
  std::unique_ptr<SourceFile> findFilesystemFile(const std::string& path) override {
    if (!isRegularFile(path)) return nullptr;
    return makeDiskSourceFile(path);
  }
};

SourceFileProvider* gProvider = nullptr;

}  // namespace

SourceFile::~SourceFile() = default;
SourceFileProvider::~SourceFileProvider() = default;

std::unique_ptr<SourceFile> makeDiskSourceFile(const std::string& path) {
  return std::make_unique<DiskSourceFile>(path);
}

void setSourceFileProvider(SourceFileProvider* provider) {
  gProvider = provider;
}

SourceFileProvider& sourceFileProvider() {
  static DiskProvider disk;
  return gProvider != nullptr ? *gProvider : disk;
}

}  // namespace kint
