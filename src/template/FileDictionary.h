#ifndef QV_TEMPLATE_FILEDICTIONARY_H
#define QV_TEMPLATE_FILEDICTIONARY_H

#include "template/BlockAllocator.h"
#include "template/OpcodeNode.h"
#include "template/Ref.h"
#include "template/SourceFile.h"
#include "template/SymbolTable.h"
#include "template/TemplateFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kint {

// The compiled form of a template, kept in its dictionary entry.
struct TemplateRecord {
  SymbolTable* mPublic = nullptr;   // its FUNCTION definitions
  SymbolTable* mPrivate = nullptr;  // only while it is compiled (or read as a list file)
  OpcodeNode* mBody = nullptr;
  OpcodeNode* mInit = nullptr;
  Ref mBreakline;                   // a function symbol, or nil
  bool mBreaklinePublic = false;
  // Every function defined in the template. Their code is detached and
  // freed first when the template goes, since a recursive function's code
  // holds its own symbol.
  std::vector<Ref> mFunctions;
};

// One file the language has opened, kept for the process (newest first).
class FileDict : public TemplateFile {
public:
  FileDict(std::string name, std::unique_ptr<SourceFile> file);
  ~FileDict() override;
  FileDict(const FileDict&) = delete;
  FileDict& operator=(const FileDict&) = delete;
  static void* operator new(std::size_t size) { return allocBlock(size, kTag); }
  static void operator delete(void* block, std::size_t size) { freeBlock(block, size, kTag); }
  static constexpr const char* kTag = "FILEDICT";

  const char* fileName() const override { return mName.get(); }
  bool seekTo(long offset) override;
  int readChunk(char* buffer, int size) override;

  bool hasFile() const { return mFile != nullptr; }
  SourceFile* file() const { return mFile.get(); }
  // Frees the compiled template: function code, tables and chains.
  void freeTemplate();

  // The name as the caller gave it.
  BlockString mName;
  TemplateRecord mTemplate;
  bool mInUse = false;
  bool mCompiled = false;
  bool mCompileErrors = false;
  bool mInitialised = false;
  FileDict* mNext = nullptr;

private:
  std::unique_ptr<SourceFile> mFile;
};

// The entry of the name (letter case ignored), made and opened when new;
// created says whether it was. A file that cannot be opened gives the
// warning "unable to open file" and an entry without a file.
FileDict* openFileDict(const char* name, bool* created = nullptr);
void removeFileDict(FileDict* entry);
void clearFileDict();
size_t fileDictSize();

// A file being read, on the include stack (newest on top).
struct IncludeEntry {
  IncludeEntry* mPrevious;
  FileDict* mFile;
  char* mBuffer;
  size_t mSize;
  size_t mPosition;
  int mLineKind;    // 0 none, 1 text line, 2 code line
  int mSubState;    // substitution state 0 to 4
  int mDepth;       // parentheses inside a parenthesised substitution
  uint32_t mLine;
  long mLineOffset;
  int mSavedMode;   // the line mode before this file was pushed
};

constexpr int kLineKindNone = 0;
constexpr int kLineKindText = 1;
constexpr int kLineKindCode = 2;

constexpr int kLineModeText = 1;
constexpr int kLineModeCode = 2;

// Pushes a file in a line mode and reads its first line. A file in use is
// the compile warning about recursion (nothing pushed, null returned); a
// file that cannot be opened the compile error "Can't open file".
FileDict* pushInclude(const char* name, int lineMode);
// Ends the top file: restores the line mode, clears the in-use flag.
void popInclude(bool trace);
IncludeEntry* includeTop();
size_t includeDepth();
// Removes entries (without their trace lines) down to depth.
void unwindIncludes(size_t depth);

// Unwinds the include stack to the depth it had when constructed, unless
// the operation completed and said so.
class IncludeDepthGuard {
public:
  IncludeDepthGuard() : mDepth(includeDepth()) {}
  ~IncludeDepthGuard() {
    if (includeDepth() > mDepth) unwindIncludes(mDepth);
  }
  IncludeDepthGuard(const IncludeDepthGuard&) = delete;
  IncludeDepthGuard& operator=(const IncludeDepthGuard&) = delete;

private:
  size_t mDepth;
};

// The line mode in force: 2 every line is code, else text unless flagged.
int lineMode();
void setLineMode(int mode);

// The local time of day "%2d:%02d:%02d" for trace lines.
std::string timeOfDay();

}  // namespace kint

#endif
