#ifndef QV_TESTS_LANGUAGE_COMPILERTESTSUPPORT_H
#define QV_TESTS_LANGUAGE_COMPILERTESTSUPPORT_H

#include "util/LooseFileOpener.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ArraySymbol;
class ClassSymbol;
class TypeInfo;
class UserProcSymbol;
class VarSymbol;

namespace qvtest {

// One compilation's state for the length of a test: a fresh parser and
// type registry at the start; at the end everything is forgotten and the
// compilation's arena cleared, as the compiler driver does.
class CompilerScope {
public:
  CompilerScope();
  ~CompilerScope();
  CompilerScope(const CompilerScope&) = delete;
  CompilerScope& operator=(const CompilerScope&) = delete;
};

// Ends a compilation: the parser forgets its classes, the registry its
// types, and the arena is cleared.
void endCompilation();

// Writes compiled-class files with the compiler's own writer, from classes
// built the way the grammar builds them. Its symbols and types are gone
// when it ends, and the type registry is fresh again.
class ClassFileBuilder {
public:
  using Params = std::vector<std::pair<std::string, TypeInfo*>>;

  ClassFileBuilder();
  ~ClassFileBuilder();
  ClassFileBuilder(const ClassFileBuilder&) = delete;
  ClassFileBuilder& operator=(const ClassFileBuilder&) = delete;

  // A class of the file's interface defined in it; its members continue the
  // base class's IDs.
  ClassSymbol* define(const std::string& name, ClassSymbol* base = nullptr);
  // A class of the file's interface defined in another file.
  ClassSymbol* external(const std::string& name);
  VarSymbol* field(ClassSymbol* owner, const std::string& name, TypeInfo* type, bool isPublic = true);
  ArraySymbol* arrayField(ClassSymbol* owner, const std::string& name, TypeInfo* elementType);
  UserProcSymbol* method(ClassSymbol* owner, const std::string& name, TypeInfo* result, const Params& params,
                         bool isPublic = true);

  // Writes the classes in this order, with the given search path in the SP
  // chunk. Makes the folders of the path.
  bool write(const std::string& path, const std::vector<ClassSymbol*>& classes,
             const std::string& searchPath = "");
};

// Makes every missing folder of the path's directory part.
void makeParentDirs(const std::string& path);

// A program directory of the test's own for its lifetime: a fresh folder
// holding the game's grammar tables and text files (links into the built
// game folder), made the asset tree's program directory and the data
// directory, and read as the game files.
class ProgramFolder {
public:
  ProgramFolder();
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::string& path() const { return mPath; }
  // Writes a file under the folder (folders made as needed); its path.
  std::string write(const std::string& name, const std::string& contents) const;

private:
  std::string mPath;
  std::string mSavedProgramDirectory;
  std::unique_ptr<LooseFileOpener> mOpener;
  GameFileOpener* mSavedOpener = nullptr;
};

// Writes a file under the preferences directory (folders made as needed);
// returns its path.
std::string writePrefsFile(const std::string& name, const std::string& contents);

}  // namespace qvtest

#endif
