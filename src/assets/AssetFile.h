#ifndef QV_ASSETS_ASSETFILE_H
#define QV_ASSETS_ASSETFILE_H

#include "assets/AssetFileEntry.h"

#include <fstream>
#include <string>

// A loose game file under the program directory, read through a binary
// input file stream of its own.
class AssetFile : public AssetFileEntry {
public:
  // The form the asset tree uses: it knows time and size already. The entry
  // is valid.
  AssetFile(time_t timestamp, int size);
  // Takes the path and its file name, then reads time and size of the first
  // read candidate that exists; without one the entry is invalid (and said
  // so under 'e').
  explicit AssetFile(const std::string& path);
  ~AssetFile() override;

  bool isValid() const { return mValid; }
  // The file on disk whose time and size this entry reports; open reads
  // exactly that file. Empty when the entry was made without one.
  const std::string& getFilePath() const { return mFilePath; }
  void setFilePath(const std::string& filePath) { mFilePath = filePath; }

  RCPtr<AssetFileEntry> makeReader() const override;
  bool open() override;
  void close() override;
  using AssetFileEntry::read;
  int read(char* buffer, int size, int count) override;
  int seek(int offset, int whence) override;
  int eof() override;
  int getc() override;
  int gets(char* buffer, int size) override;
  int size() override { return mSize; }
  int tell() override;
  std::istream& getStream() override { return mStream; }

protected:
  AssetFile(const AssetFile& other);
  // Opens the stream on the recorded file, or else on the first read
  // candidate of the full name that opens; logs under 't' with the label.
  bool openFullName(const std::string& fullName, const char* label);

private:
  std::ifstream mStream;
  int mSize = 0;
  bool mValid = false;
  std::string mFilePath;
};

#endif
