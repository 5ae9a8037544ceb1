#ifndef QV_TEMPLATE_SOURCEFILE_H
#define QV_TEMPLATE_SOURCEFILE_H

#include <memory>
#include <string>

class AssetFileEntry;
template <typename T>
class RCPtr;

namespace kint {

// A file the template language reads: a template, an included file or a
// list file, supplied by a SourceFileProvider. Without one installed, game
// files come from the asset tree and other paths from the file system.
class SourceFile {
public:
  SourceFile() = default;
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;
  virtual ~SourceFile();

  // Opens the file for reading; false on failure.
  virtual bool open() = 0;
  // Positions the file: origin is SEEK_SET, SEEK_CUR or SEEK_END.
  virtual bool seek(long offset, int origin) = 0;
  // Reads characters up to and including the next line feed, at most
  // size - 1 of them, and terminates them. Returns the number read, or -1 at
  // the end of the file.
  virtual int gets(char* buffer, int size) = 0;
  // The current byte offset.
  virtual long tell() = 0;
};

class SourceFileProvider {
public:
  SourceFileProvider() = default;
  SourceFileProvider(const SourceFileProvider&) = delete;
  SourceFileProvider& operator=(const SourceFileProvider&) = delete;
  virtual ~SourceFileProvider();

  // A game file by its name relative to the program directory, or null when
  // there is none. Not yet opened.
  virtual std::unique_ptr<SourceFile> findGameFile(const std::string& name) = 0;
  // A file by its file-system path, or null when it does not exist.
  virtual std::unique_ptr<SourceFile> findFilesystemFile(const std::string& path) = 0;
};

// The provider in force; null restores the asset layer.
void setSourceFileProvider(SourceFileProvider* provider);
SourceFileProvider& sourceFileProvider();

// A plain file on disk (for providers of other file layers).
std::unique_ptr<SourceFile> makeDiskSourceFile(const std::string& path);
// A file of the asset layer, read through its own reader.
std::unique_ptr<SourceFile> makeAssetSourceFile(const RCPtr<AssetFileEntry>& entry);

}  // namespace kint

#endif
