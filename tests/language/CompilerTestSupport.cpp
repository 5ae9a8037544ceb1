/*
 * Sets up and tears down the process-wide state that compiler tests share: the parser, the type
 * registry, the symbol arena, and the program and data directories. ClassFileBuilder assembles
 * symbols from a base class down and hands them to CodeStream to make a file on disk.
 * ProgramFolder redirects file lookups to a temporary folder while it lives and puts the saved
 * settings back afterwards. Because this state is global, two of these objects of the same kind
 * should not overlap.
 */
#include "CompilerTestSupport.h"

#include "assets/AssetTree.h"
#include "language/ArraySymbol.h"
#include "language/ClassSymbol.h"
#include "language/CodeStream.h"
#include "language/GeneralSymbolTable.h"
#include "language/HeapTracker.h"
#include "language/ICEParser.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/UserType.h"
#include "language/VMFCache.h"
#include "language/VarSymbol.h"

#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <fstream>
#include <sstream>

namespace qvtest {

void endCompilation() {
  // Parser and registry drop their pointers first, since deleteAll then frees the symbols and
  // types behind them.
  if (ICEParser::exists()) ICEParser::getInstance()->releaseCompileObjects();
  TypeList::getInstance()->forget();
  HeapTracker::deleteAll();
}

CompilerScope::CompilerScope() { ICEParser::reset(); }

// The first pass releases what the test compiled, before its parser is replaced. The second clears
// whatever the reset itself leaves in the registry or the arena.
CompilerScope::~CompilerScope() {
  endCompilation();
  ICEParser::reset();
  endCompilation();
}

ClassFileBuilder::ClassFileBuilder() { TypeList::getInstance()->reset(); }

ClassFileBuilder::~ClassFileBuilder() {
  TypeList::getInstance()->forget();
  HeapTracker::deleteAll();
}

ClassSymbol* ClassFileBuilder::define(const std::string& name, ClassSymbol* base) {
  auto symbol = new ClassSymbol(name, base ? base->getMembers() : nullptr);
  TypeInfo* parent = base ? base->getType() : nullptr;
  symbol->setType(TypeList::getInstance()->getUserType(name, parent, symbol));
  symbol->setInInterface(true);
  // The derived class has no members yet, so the first one it gets already takes an ID after the
  // base's. Add the base's own members before defining a class on top of it.
  if (base) {
    base->setUsedAsBase(true);
    symbol->getMembers()->getIDPool().startAfter(base->getMembers()->getIDPool());
  }
  return symbol;
}

ClassSymbol* ClassFileBuilder::external(const std::string& name) {
  ClassSymbol* symbol = define(name);
  symbol->setDefinition(false);
  return symbol;
}

VarSymbol* ClassFileBuilder::field(ClassSymbol* owner, const std::string& name, TypeInfo* type, bool isPublic) {
  auto variable = new VarSymbol(name, type, 0);
  variable->setPublic(isPublic);
  owner->getMembers()->add(variable);
  return variable;
}

ArraySymbol* ClassFileBuilder::arrayField(ClassSymbol* owner, const std::string& name, TypeInfo* elementType) {
  auto array = new ArraySymbol(name, elementType, 0);
  owner->getMembers()->add(array);
  return array;
}

UserProcSymbol* ClassFileBuilder::method(ClassSymbol* owner, const std::string& name, TypeInfo* result,
                                         const Params& params, bool isPublic) {
  // The parameters enter their scope in call order before the procedure is built on it.
  GeneralSymbolTable* scope = owner->getMembers()->newScope();
  for (const auto& param : params) scope->add(new VarSymbol(param.first, param.second, 0));
  auto procedure = new UserProcSymbol(name, result, 0, scope);
  procedure->setPublic(isPublic);
  owner->getMembers()->add(procedure);
  return procedure;
}

bool ClassFileBuilder::write(const std::string& path, const std::vector<ClassSymbol*>& classes,
                             const std::string& searchPath) {
  VMFCache& cache = ICEParser::getInstance()->getCache();
  std::string saved = cache.getSearchPath();
  // The writer takes the search path from the parser's cache, so the path is swapped there for the
  // write and put back afterwards. An empty argument keeps the current one.
  if (!searchPath.empty()) cache.setSearchPath(searchPath);
  std::ostringstream bytes;
  CodeStream code;
  bool written = code.writeVMF(bytes, classes);
  cache.setSearchPath(saved);
  makeParentDirs(path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes.str();
  return written && out.good();
}

void makeParentDirs(const std::string& path) {
  // Starting at 1 skips a leading slash. For "/a/b/c.txt" this makes "/a" and then "/a/b"; the
  // last part is taken as the file name. A folder that already exists just makes mkdir fail, which
  // is ignored.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

namespace {
const char kDataVariable[] = "QUINTAVER_DATA";
const char kSelf[] = "/proc/self/exe";
}  // namespace

ProgramFolder::ProgramFolder() : mPath(makeTempDir("qvprogram")) {
  ::mkdir((mPath + "/text").c_str(), 0700);
  for (const char* name : {"ICE.dfa", "ICE.llr", "icered.txt", "text/reservedWords.txt"}) {
    ::symlink((gameDir() + "/" + name).c_str(), (mPath + "/" + name).c_str());
  }
  // The game folder carries the catalogue only inside its text archive.
  ::symlink((sourceDir() + "/data/text/english.txt").c_str(), (mPath + "/text/english.txt").c_str());
  ::setenv(kDataVariable, mPath.c_str(), 1);
  // Has to follow setenv, so that the paths are worked out with the variable in place.
  vesk_initpaths(kSelf);
  mSavedProgramDirectory = AssetTree::getInstance()->getProgramDirectory();
  AssetTree::getInstance()->setProgramDirectory(mPath);
  mOpener = std::make_unique<LooseFileOpener>(mPath);
  mSavedOpener = GameFileOpener::install(mOpener.get());
}

ProgramFolder::~ProgramFolder() {
  // Comes before mOpener is destroyed with the members, so the installed opener never points at a
  // deleted object.
  GameFileOpener::install(mSavedOpener);
  AssetTree::getInstance()->setProgramDirectory(mSavedProgramDirectory);
  ::unsetenv(kDataVariable);
  vesk_initpaths(kSelf);
}

std::string ProgramFolder::write(const std::string& name, const std::string& contents) const {
  std::string path = mPath + "/" + name;
  makeParentDirs(path);
  writeFile(path, contents);
  return path;
}

std::string writePrefsFile(const std::string& name, const std::string& contents) {
  std::string path = prefsDir() + "/" + name;
  makeParentDirs(path);
  writeFile(path, contents);
  return path;
}

}  // namespace qvtest
