#ifndef QV_ASSETS_FILESYSTEMFILE_H
#define QV_ASSETS_FILESYSTEMFILE_H

#include "assets/AssetFile.h"

// A file named by a plain file-system path rather than a game-file name:
// its open does not put the program directory in front.
class FilesystemFile : public AssetFile {
public:
  explicit FilesystemFile(const std::string& path) : AssetFile(path) {}

  RCPtr<AssetFileEntry> makeReader() const override;
  bool open() override;

private:
  FilesystemFile(const FilesystemFile& other) = default;
};

#endif
