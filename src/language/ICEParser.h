#ifndef QV_LANGUAGE_ICEPARSER_H
#define QV_LANGUAGE_ICEPARSER_H

#include "language/ClassSymbolTable.h"

#include <memory>
#include <sstream>
#include <string>

class ClassSymbol;
class CodeStream;
class VMFCache;

// Everything one compilation shares between the lexer, the grammar
// actions, the class checks and the code writer: the class table with its
// compiled-class cache, the file being parsed, the class being read, the
// output directory, and the errors reported so far. A single instance made
// on first use and deleted at the start of every compilation, so each
// starts from nothing.
class ICEParser {
public:
  static ICEParser* getInstance();
  // Deletes the instance, then resets the per-compile state of the code
  // generator and of the type registry.
  static void reset();
  static void resetCompileState();
  // True while an instance exists.
  static bool exists() { return sInstance != nullptr; }

  ~ICEParser();
  ICEParser(const ICEParser&) = delete;
  ICEParser& operator=(const ICEParser&) = delete;

  // Parses one preprocessed source file with the grammar's lexer and
  // parser over the two table files. 0 after a parse that ended normally
  // or through a reported error, -1 when the parse was ended with no error
  // counted, -2 when the lexer or parser failed (a missing or broken table,
  // an unreadable source); errors are counted and written to the error
  // stream either way.
  int parseFile(const char* sourcePath, const char* lexerTablePath, const char* parserTablePath);

  ClassSymbolTable& getClassTable() { return mClassTable; }
  VMFCache& getCache() { return *mCache; }
  int getErrorCount() const { return mErrorCount; }
  void setErrorCount(int count) { mErrorCount = count; }
  // One line per reported error; writers append a message and "\n".
  std::ostringstream& getErrorStream() { return mErrorStream; }

  // The class whose body is being read; outside a class the assertion
  // "mCurrentClass" is reported and null returned.
  ClassSymbol* getCurrentClass() const;
  // The same without the assertion: none outside a class.
  ClassSymbol* getCurrentClassIfAny() const { return mCurrentClass; }
  void setCurrentClass(ClassSymbol* symbol) { mCurrentClass = symbol; }

  // The file being parsed, with the extension ".ice"; valid until the next
  // call.
  const char* getSourceFileName() const;
  void setCurrentFile(const char* path) { mCurrentFile = path; }
  const char* getCurrentFile() const { return mCurrentFile; }

  const std::string& getOutputDirectory() const { return mOutputDirectory; }
  void setOutputDirectory(const std::string& directory) { mOutputDirectory = directory; }

  // Code for every class of the class table.
  void generateCode(CodeStream& code);
  // The cache's class search path as compiled-class files store it: the
  // directories without their trailing '/', joined with ';' (by default
  // "Vehicles;Components/Physical;Components/Logical;Include;Scenarios").
  std::string getSearchPath() const;

  // Forgets the classes and the current class, whose symbols belong to the
  // compilation's arena; the errors and the output directory stay readable.
  void releaseCompileObjects();

private:
  ICEParser();

  static ICEParser* sInstance;

  int mErrorCount = 0;
  const char* mCurrentFile = nullptr;  // the driver's buffer; not owned
  std::unique_ptr<VMFCache> mCache;
  ClassSymbolTable mClassTable;
  ClassSymbol* mCurrentClass = nullptr;
  std::string mOutputDirectory;
  std::ostringstream mErrorStream;
};

#endif
