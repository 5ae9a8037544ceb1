// Pak archives (modules/*.pak): the asset tree indexes the archive as the
// game does at start-up, then every member is listed, opened and read to its
// end by bytes, by lines and through its stream, with seeks on the way.

#include "FuzzSupport.h"

#include "assets/AssetDir.h"
#include "assets/AssetFileEntry.h"
#include "assets/AssetTree.h"

#include <istream>
#include <iterator>
#include <string>

namespace {

class ReadEveryMember : public AssetDir::Functor<AssetFileEntry> {
public:
  void operator()(const std::string& path, AssetFileEntry* file) override {
    (void)path;
    RCPtr<AssetFileEntry> reader = file->makeReader();
    if (!reader->open()) return;
    qvfuzz::reachedReader();
    char buffer[257];
    while (reader->read(buffer, 1, sizeof buffer) > 0) {
    }
    reader->seek(-3, AssetFileEntry::kSeekEnd);
    reader->seek(2, AssetFileEntry::kSeekCur);
    reader->getc();
    reader->rewind();
    while (reader->gets(buffer, sizeof buffer) == 1) {
    }
    reader->rewind();
    std::istream& stream = reader->getStream();
    std::string all((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    reader->size();
    reader->tell();
    reader->close();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  qvfuzz::writeScratchFile("data/modules/fuzz.pak", data, size);
  AssetTree tree;
  RCPtr<AssetDir> root = tree.findDirectory("");
  if (!root) return 0;
  ReadEveryMember reader;
  root->forEachFileRecursive(reader, std::string());
  return 0;
}
