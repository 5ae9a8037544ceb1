#ifndef QV_LANGUAGE_VMFCACHE_H
#define QV_LANGUAGE_VMFCACHE_H

#include "language/VMFClasses.h"
#include "util/RCPtr.h"

#include <map>
#include <string>
#include <vector>

class ClassSymbolTable;
class VMFClass;

// The compiled classes that a compilation uses but does not define. A
// class is looked for as its name followed by ".vmf" along the class search
// path, and the interface chunks of its file (SP, CL, DM, FL) are read once
// per compilation; the class table turns a cached class into symbols and
// types (VMFClass::makeType). One cache belongs to the parser of one
// compilation.
class VMFCache {
public:
  static const char* const kBaseSearchPath;
  static const char* const kSearchPathSetting;

  // The search path is the leading directories (none unless set), the
  // built-in directories, then those of the setting
  // "user/rodevedod/world/searchpath".
  VMFCache();
  // Directories, separated by ';', that every later cache searches first:
  // the compiler command's choice for the classes it compiles.
  static void setLeadingSearchPath(const std::string& path);
  ~VMFCache();
  VMFCache(const VMFCache&) = delete;
  VMFCache& operator=(const VMFCache&) = delete;

  // The class of that name (ignoring case), read from the first directory
  // of the search path whose file opens; null when no file opens, when the
  // file is not a compiled-class file, when reading it fails, or when it
  // does not define the class. Only a successful read is kept.
  RCPtr<VMFClass> findClass(const std::string& name, ClassSymbolTable& table);

  // Directories separated by ';': empty items are dropped and each item
  // ends in '/'.
  void setSearchPath(const std::string& path);
  std::string getSearchPath() const;
  std::string getBaseSearchPath() const { return mBaseSearchPath; }
  const std::vector<std::string>& getSearchDirectories() const { return mSearchDirectories; }

private:
  struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };

  bool readClassFile(const std::string& name, VMFClasses& classes, ClassSymbolTable& table);

  std::map<std::string, VMFClasses, NameLess> mFiles;
  std::vector<std::string> mSearchDirectories;
  std::string mBaseSearchPath;
};

#endif
