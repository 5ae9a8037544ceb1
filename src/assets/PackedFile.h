#ifndef QV_ASSETS_PACKEDFILE_H
#define QV_ASSETS_PACKEDFILE_H

#include "assets/AssetFileEntry.h"
#include "util/RCPtr.h"

#include <istream>
#include <string>
#include <vector>

// The handle through which every subsystem reads a game file. A name such as
// "text/english.txt" is looked up in the asset tree, which answers a loose
// file under the program directory or a pak archive member, whichever is
// newer; in direct mode a plain file-system path is opened as well. Each
// handle reads through an open file of its own, so no handle moves or closes
// another. The handle never writes.
//
//   PackedFile file;
//   if (file.open("text/default.cfg", false)) { ... file.getline(line, sizeof line) ... }
class PackedFile {
public:
  using SearchPath = std::vector<std::string>;

  PackedFile() = default;
  // Opens the game file; callers test eof() afterwards.
  explicit PackedFile(const std::string& name);
  virtual ~PackedFile();
  PackedFile(const PackedFile&) = delete;
  PackedFile& operator=(const PackedFile&) = delete;

  // Closes what the handle held, then opens the name. A failed open leaves
  // the handle without a file (and so at end of file).
  bool open(const std::string& name, bool direct = false);
  void close();

  int read(void* buffer, int size, int count);
  int read(char* buffer, int size, int count);
  // 1 when a line was stored, -1 at the end.
  int getline(char* buffer, int size);
  int eof() const;
  int getc();
  int rewind();
  int tell() const;
  int size() const;
  // Whence 0 from the start, 1 from the current position, 2 from the end;
  // 0 on success.
  int seek(int offset, int whence);
  std::string getName() const;
  std::string getBaseName() const;
  std::istream& getStream();

  // Operations on the preferences directory; they do not use the asset tree.
  static bool exists(const std::string& name);
  static bool makeUserDirectory(const std::string& name);
  // Deletes a game file where it lies: the loose file the asset tree reads
  // for the name (below the program directory), else the one below the
  // preferences directory; the tree forgets it. Names that climb out of
  // their folder are refused. On failure the errno says why (ENOENT when
  // there was no such file, EROFS for a pak archive member).
  static bool deleteFile(const std::string& name);
  static bool deleteFile(const std::string& name, int& failure);
  static void parseSearchPath(SearchPath& searchPath, const std::string& text);
  static bool openOnSearchPath(PackedFile& file, const std::string& name, const SearchPath& searchPath,
                               bool direct);
  static void setVerify(bool flag);

private:
  RCPtr<AssetFileEntry> mFile;
};

#endif
