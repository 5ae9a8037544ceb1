/*
 * Keeps a linked dictionary with one entry per template file name, holding its open file and
 * compiled code, and a stack of the files being read. pushInclude finds or makes the entry through
 * openFileDict, stacks it, switches the line mode and reads the first line; popInclude puts the
 * earlier mode and stack top back. Stack entries only point at dictionary entries, so an entry has
 * to stay in the dictionary while it is on the stack.
 */
#include "template/FileDictionary.h"

#include "template/BlockAllocator.h"
#include "template/ErrorReport.h"
#include "template/FunctionRecord.h"
#include "template/Lexer.h"
#include "template/OpcodeEmitter.h"
#include "template/RunOptions.h"
#include "template/Streams.h"
#include "util/StringUtil.h"

#include <cstdio>
#include <ctime>
#include <strings.h>

namespace kint {

namespace {

constexpr const char* kIncludeTag = "INCSTACK";
constexpr const char* kLineBufferTag = "include stack line buffer";
constexpr size_t kLineBufferSize = 150;

FileDict* gDictionary = nullptr;
IncludeEntry* gIncludeTop = nullptr;
int gLineMode = 0;

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

// Finds the file a name stands for: a file-system path, a game file under
// the program directory, or, for a bare file name, nothing.
std::unique_ptr<SourceFile> findFile(const std::string& name) {
  std::vector<std::string> parts;
  splitPath(name, parts);
  const std::string& drive = parts[0];
  const std::string& directory = parts[1];
  // Leading dots are skipped to see what follows them. For "../lib/" start is 2 and the separator
  // there marks a file-system path; for "lib/" start is 0, on a letter, so it is looked up as a
  // game file. An empty or all-dots directory leaves start at its size and neither lookup runs.
  size_t start = directory.find_first_not_of('.');
  if (start == std::string::npos) start = directory.size();
  std::unique_ptr<SourceFile> file;
  if (!drive.empty() || (start < directory.size() && isSeparator(directory[start]))) {
    file = sourceFileProvider().findFilesystemFile(name);
  } else if (start < directory.size()) {
    file = sourceFileProvider().findGameFile(name);
  }
  // A file that was found but does not open counts as not found, so callers need only test for
  // null.
  if (file != nullptr && !file->open()) file.reset();
  return file;
}

}  // namespace

FileDict::FileDict(std::string name, std::unique_ptr<SourceFile> file)
    : mName(dupString(name.c_str(), "dictionary filename"), "dictionary filename"), mFile(std::move(file)) {}

FileDict::~FileDict() {
  freeTemplate();
}

bool FileDict::seekTo(long offset) {
  return mFile != nullptr && mFile->seek(offset, SEEK_SET);
}

int FileDict::readChunk(char* buffer, int size) {
  if (mFile == nullptr) return -1;
  int length = mFile->gets(buffer, size);
  // A line "ab\r\n" of length 4 becomes "ab\n" of length 3; text and returned length have to
  // shrink together.
  if (length >= 2 && buffer[length - 2] == '\r' && buffer[length - 1] == '\n') {
    buffer[length - 2] = '\n';
    buffer[--length] = '\0';
  }
  return length;
}

// Code and chains are unhooked from their owners before any is freed, so a symbol released on the
// way no longer leads to code that is going. mFunctions holds its references until the tables are
// gone too. Everything ends empty, which lets the destructor run this again after clearFileDict.
void FileDict::freeTemplate() {
  TemplateRecord& record = mTemplate;
  std::vector<OpcodeNode*> functionCode;
  for (Ref& function : record.mFunctions) {
    FunctionRecord* code = function.get()->mB.mFunction;
    if (code == nullptr) continue;
    functionCode.push_back(code->mCode);
    code->mCode = nullptr;
  }
  OpcodeNode* body = record.mBody;
  OpcodeNode* init = record.mInit;
  record.mBody = nullptr;
  record.mInit = nullptr;
  for (OpcodeNode* chain : functionCode) freeChain(chain);
  freeChain(body);
  freeChain(init);
  record.mBreakline = Ref();
  record.mBreaklinePublic = false;
  freeSymbolTable(record.mPublic);
  freeSymbolTable(record.mPrivate);
  record.mPublic = nullptr;
  record.mPrivate = nullptr;
  record.mFunctions.clear();
}

// A failed open is remembered as well: the entry stays in the list without a file, so later calls
// with that name return it without a new attempt or a second warning.
FileDict* openFileDict(const char* name, bool* created) {
  if (created != nullptr) *created = false;
  for (FileDict* entry = gDictionary; entry != nullptr; entry = entry->mNext) {
    if (strcasecmp(entry->mName.get(), name) == 0) return entry;
  }
  std::unique_ptr<SourceFile> file = findFile(name);
  auto* entry = new FileDict(name, std::move(file));
  entry->mNext = gDictionary;
  gDictionary = entry;
  if (created != nullptr) *created = true;
  if (!entry->hasFile()) reportWarning("unable to open file \"%s\".", name);
  return entry;
}

void removeFileDict(FileDict* entry) {
  // link addresses the pointer that leads to the entry, so the head and a later entry are unlinked
  // the same way. An entry not in the list is left alone.
  for (FileDict** link = &gDictionary; *link != nullptr; link = &(*link)->mNext) {
    if (*link == entry) {
      *link = entry->mNext;
      delete entry;
      return;
    }
  }
}

void clearFileDict() {
  // Every template's code goes before any entry: code of one file can call
  // functions of another.
  for (FileDict* entry = gDictionary; entry != nullptr; entry = entry->mNext) entry->freeTemplate();
  while (gDictionary != nullptr) {
    FileDict* entry = gDictionary;
    gDictionary = entry->mNext;
    delete entry;
  }
}

size_t fileDictSize() {
  size_t count = 0;
  for (FileDict* entry = gDictionary; entry != nullptr; entry = entry->mNext) ++count;
  return count;
}

std::string timeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  char text[16];
  // The hour is padded with a space, the rest with zeros: five past nine gives " 9:05:00".
  std::snprintf(text, sizeof text, "%2d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

FileDict* pushInclude(const char* name, int mode) {
  FileDict* entry = openFileDict(name);
  // Tested before anything is changed, so a null return leaves the stack and line mode as they
  // were.
  if (entry->mInUse) {
    compileWarning("include file %s already in use, recursion not allowed.", name);
    return nullptr;
  }
  if (!entry->hasFile()) compileError("Can't open file \"%s\".", name);
  if (hasOption('c')) printFormatted(traceStream(), "%s Compile template %s\n", timeOfDay(), name);
  entry->mInUse = true;
  // The open file is shared by every use of the entry, so an earlier reading may have left it at
  // another offset.
  entry->file()->seek(0, SEEK_SET);
  // The block is raw memory and no constructor runs, so each field has to be set here, including
  // any added later.
  auto* include = static_cast<IncludeEntry*>(allocBlock(sizeof(IncludeEntry), kIncludeTag));
  include->mPrevious = gIncludeTop;
  include->mFile = entry;
  include->mBuffer = static_cast<char*>(allocBlock(kLineBufferSize, kLineBufferTag));
  include->mBuffer[0] = '\0';
  include->mSize = kLineBufferSize;
  include->mPosition = 0;
  include->mLineKind = kLineKindNone;
  include->mSubState = 0;
  include->mDepth = 0;
  include->mLine = 1;
  include->mLineOffset = 0;
  include->mSavedMode = gLineMode;
  // The old mode is already saved in the entry; the new top and mode must both be in place before
  // readLine, which takes no arguments and works on this shared state.
  gIncludeTop = include;
  gLineMode = mode;
  readLine();
  return entry;
}

void popInclude(bool trace) {
  IncludeEntry* top = gIncludeTop;
  if (top == nullptr) return;
  if (trace && hasOption('c')) {
    printFormatted(traceStream(), "%s Finish  template %s\n", timeOfDay(), top->mFile->fileName());
  }
  gLineMode = top->mSavedMode;
  freeBlock(top->mBuffer, top->mSize, kLineBufferTag);
  top->mFile->mInUse = false;
  // The link is taken before the block that holds it is freed.
  gIncludeTop = top->mPrevious;
  freeBlock(top, sizeof(IncludeEntry), kIncludeTag);
}

IncludeEntry* includeTop() {
  return gIncludeTop;
}

size_t includeDepth() {
  size_t depth = 0;
  for (IncludeEntry* entry = gIncludeTop; entry != nullptr; entry = entry->mPrevious) ++depth;
  return depth;
}

// Going from depth 3 to 1 pops two files and restores the mode saved by the lower of them; a depth
// at or above the present one does nothing.
void unwindIncludes(size_t depth) {
  while (includeDepth() > depth) popInclude(false);
}

int lineMode() {
  return gLineMode;
}

void setLineMode(int mode) {
  gLineMode = mode;
}

}  // namespace kint
