/*
 * Holds the state of one compilation in a single instance made on demand, and runs the grammar's
 * parser over a source file, turning its exceptions into return codes. Deleting the instance in
 * reset also drops the class cache and the error text, so the next getInstance starts afresh.
 * Before that, releaseCompileObjects lets go of the classes while the errors can still be read.
 */
#include "language/ICEParser.h"

#include <cstring>

#include "language/ClassSymbol.h"
#include "language/CodeStream.h"
#include "language/Dumpable.h"
#include "language/CompilerError.h"
#include "language/TypeList.h"
#include "language/VMFCache.h"
#include "util/ErrorLog.h"
#include "language/parser/ICEYaccClass.h"
#include "language/parser/SSException.h"
#include "util/StringUtil.h"

#include <vector>

ICEParser* ICEParser::sInstance = nullptr;

namespace {
const char kSourceExtension[] = ".ice";
}

// The class table gets a raw pointer to the cache. This works because mCache is declared before
// mClassTable, so it is made first and destroyed last.
ICEParser::ICEParser() : mCache(std::make_unique<VMFCache>()), mClassTable(mCache.get()) { resetCompileState(); }

ICEParser::~ICEParser() {
  if (sInstance == this) sInstance = nullptr;
}

ICEParser* ICEParser::getInstance() {
  if (!sInstance) sInstance = new ICEParser;
  return sInstance;
}

void ICEParser::reset() {
  delete sInstance;
  sInstance = nullptr;
  resetCompileState();
}

void ICEParser::resetCompileState() {
  resetCodeGeneratorState();
  TypeList::getInstance()->reset();
}

int ICEParser::parseFile(const char* sourcePath, const char* lexerTablePath, const char* parserTablePath) {
  mCurrentFile = sourcePath;
  try {
    ICEYaccClass parser(sourcePath, lexerTablePath, parserTablePath);
    parser.reset();
    parser.parse();
  } catch (const CompilerError& error) {
    // Reported errors are in the error stream already.
    if (mErrorCount != 0) return 0;
    // Reached only with an error count of 0: nothing has been counted for this exception, so its
    // text is printed here and the result tells the caller.
    ErrorLog::printError("parseFile::parseError: %s\n", error.str().c_str());
    return -1;
  } catch (const SSException& error) {
    // A source that cannot be opened or read (an empty one among them) is
    // the player's file: reported, and the compile fails. Anything else,
    // such as a missing table, is a broken installation.
    const bool sourceUnreadable = (error.number() == sserror::kLexOpen || error.number() == sserror::kLexRead) &&
                                  std::strstr(error.message(), sourcePath) != nullptr;
    if (sourceUnreadable) {
      ErrorLog::printError("parser error '%s'\n", error.message());
    } else {
      ErrorLog::printErrorAndSuspend("parser error '%s'\n", error.message());
    }
    return -2;
  }
  return 0;
}

ClassSymbol* ICEParser::getCurrentClass() const {
  if (!mCurrentClass) ErrorLog::suspend("ICEParser", 84, "mCurrentClass");
  return mCurrentClass;
}

const char* ICEParser::getSourceFileName() const {
  static std::string sName;
  std::vector<std::string> parts;
  splitPath(mCurrentFile ? mCurrentFile : "", parts);
  // Part 3 of the split path is the extension, so whatever extension the parsed file has is
  // replaced by ".ice".
  parts[3] = kSourceExtension;
  sName = joinStrings(parts, kNoSeparator);
  return sName.c_str();
}

void ICEParser::generateCode(CodeStream& code) { mClassTable.gen(code); }

void ICEParser::dumpClasses(std::ostream& out) {
  dumpStream.setStream(&out);
  for (ClassSymbol* symbol : mClassTable) symbol->dump(0);
}

std::string ICEParser::getSearchPath() const {
  std::vector<std::string> directories = mCache->getSearchDirectories();
  for (std::string& directory : directories) {
    // "Include/" becomes "Include", but a lone "/" keeps its slash, since without it the entry
    // would be empty.
    if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  }
  return joinStrings(directories, ';');
}

void ICEParser::releaseCompileObjects() {
  mClassTable.clear();
  mCurrentClass = nullptr;
  mCurrentFile = nullptr;
}
