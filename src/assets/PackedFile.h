#ifndef QV_ASSETS_PACKEDFILE_H
#define QV_ASSETS_PACKEDFILE_H

#include <cstdio>
#include <string>

// The handle through which game files are read, by a name relative to the
// program directory ("text/reservedWords.txt"); in direct mode also by a
// file-system path. This is the part the reserved words rely on: loose files
// under the data directory, read line by line. Pak archives and the asset
// tree are built on top of it.
class PackedFile {
public:
  PackedFile() = default;
  explicit PackedFile(const std::string& name);
  PackedFile(const PackedFile&) = delete;
  PackedFile& operator=(const PackedFile&) = delete;
  virtual ~PackedFile();

  // True when the file was found and opened. A name without a directory is
  // refused ("filename has invalid syntax"), and so is a file-system path
  // unless direct mode is asked ("filename does not specify a game asset
  // file").
  bool open(const std::string& name, bool direct = false);
  void close();

  // One line, its line feed kept and carriage returns dropped, at most
  // size - 1 bytes: 1 when a line was stored, -1 at the end or without a
  // file, 0 for a buffer under 2 bytes.
  int getline(char* buffer, int size);
  // Non-zero at the end of the file or without a file.
  int eof() const;

private:
  std::FILE* mFile = nullptr;
};

#endif
