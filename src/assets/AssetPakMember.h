#ifndef QV_ASSETS_ASSETPAKMEMBER_H
#define QV_ASSETS_ASSETPAKMEMBER_H

#include "assets/AssetFileEntry.h"
#include "assets/PakCached.h"
#include "util/RCPtr.h"

#include <memory>

class ipakstream;

// A member of a pak archive: a window (offset, length) over the archive's
// stream in the shared file-handle table. Once open it has a handle of its
// own on the archive; reads never leave the window.
class AssetPakMember : public AssetFileEntry {
public:
  // Takes the archive's timestamp. Name and path are set afterwards.
  AssetPakMember(const RCPtr<PakCached>& archive, int offset, int length);
  ~AssetPakMember() override;
  AssetPakMember& operator=(const AssetPakMember&) = delete;

  const RCPtr<PakCached>& getArchive() const { return mArchive; }
  int getOffset() const { return mOffset; }

  RCPtr<AssetFileEntry> makeReader() const override;
  bool open() override;
  void close() override;
  using AssetFileEntry::read;
  int read(char* buffer, int size, int count) override;
  int seek(int offset, int whence) override;
  int eof() override;
  int getc() override;
  int gets(char* buffer, int size) override;
  int size() override { return mLength; }
  int tell() override { return mPosition; }
  std::istream& getStream() override;

private:
  AssetPakMember(const AssetPakMember& other);
  // Moves this member's handle to the archive byte of the member position.
  void placeHandle();

  RCPtr<PakCached> mArchive;
  int mOffset;
  int mLength;
  int mPosition = 0;
  int mHandle = 0;
  bool mEndFlag = false;
  std::unique_ptr<ipakstream> mStream;
};

#endif
