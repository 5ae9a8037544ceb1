#ifndef QV_TEMPLATE_SOURCEFILE_H
#define QV_TEMPLATE_SOURCEFILE_H

#include <memory>
#include <string>

namespace kint {

// A file the template language reads: a template, an included file or a
// list file. The game's file layer supplies them through a
// SourceFileProvider; without one installed they are plain files on disk.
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

// The provider in force; null restores the plain files on disk, whose game
// files are taken relative to the current directory.
void setSourceFileProvider(SourceFileProvider* provider);
SourceFileProvider& sourceFileProvider();

// A plain file on disk.
std::unique_ptr<SourceFile> makeDiskSourceFile(const std::string& path);

}  // namespace kint

#endif
