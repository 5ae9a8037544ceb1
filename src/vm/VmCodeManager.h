#ifndef QV_VM_VMCODEMANAGER_H
#define QV_VM_VMCODEMANAGER_H

#include "util/IDManager.h"
#include "util/RCPtr.h"
#include "vm/VmClassID.h"
#include "vm/VmData.h"

#include <map>
#include <string>
#include <vector>

class PackedFile;
class VmClass;
class VmCode;

// The single registry of compiled ICE code. It finds the .vmf file of a
// class along the class search path, loads each file once, answers later
// requests for the class from memory, reports two files that define one
// class name, forgets a class when its vehicle has been recompiled, and owns
// the program-wide class IDs ("VmClassID", 1 to 32767) through which every
// loaded class is found.
//
// Created on first use and never deleted. Main thread only.
class VmCodeManager {
public:
  // Results of the finding and loading operations; the class ID is written
  // to the caller's out-parameter only with kFound.
  enum Result : int {
    kFound = 0,     // the class is registered, already or by this call
    kNotFound = 1,  // no registry entry, or no class file found or opened
    kConflict = 2,  // the name is registered from another file
    kFailed = 3,    // a load in progress or failed, or the file is refused
  };

  // Separates the directories of a search path text.
  static constexpr char kSearchPathSeparator = ';';

  static VmCodeManager& getInstance() { return sInstance != nullptr ? *sInstance : createInstance(); }

  VmClassID allocateClassID(VmClass* cls);
  void releaseClassID(VmClassID id);

  // The class registered under the ID; "VmCodeManager::checkClass(%d)
  // failed\n" and null when there is none.
  VmClass* checkClass(VmClassID id) const {
    VmClass* cls = mClassIDs.find(id);
    return cls != nullptr ? cls : reportMissingClass(id);
  }
  // The same, but an unknown ID is reported by assertion.
  VmClass* getClassForID(VmClassID id) const;
  // The same, silently.
  VmClass* findClass(VmClassID id) const { return mClassIDs.find(id); }
  // The loaded class of an object value, null for every other value
  // (VmData::getClass); inline for the calls and returns of the machine.
  static VmClass* classOf(const VmData& value) {
    if (!value.holdsHeapReference()) return nullptr;
    const VmClassID id = value.getType().getClassID();
    return id != kNoClassID ? getInstance().checkClass(id) : nullptr;
  }

  // The search path as directories joined with ';', each ending in '/'.
  std::string getSearchPath() const;
  // Splits the text at ';'; every non-empty part gets a final '/'.
  void setSearchPath(const std::string& path);
  const std::vector<std::string>& getSearchDirectories() const { return mSearchPath; }
  static const char* getDefaultSearchPath();
  // The ';'-separated parts of a search path text, empty parts included.
  static std::vector<std::string> splitSearchPath(const std::string& path);

  // The registered class of that name (any letter case). With a file, the
  // class must have been loaded from that file.
  int findClass(const std::string& name, const std::string& file, VmClassID& out);
  // Finds the class, or looks for "<name>.vmf" along the search path and
  // loads it. Only identifiers are looked for as files.
  int loadClass(const std::string& name, VmClassID& out);
  // Loads the open file as the code of that class; the file is closed.
  int loadClass(const std::string& name, PackedFile& file, VmClassID& out);
  // Loads a class by the path of its file (".vmf" added when the path has
  // no extension); fileSystem allows paths outside the game's files.
  int loadVMF(const std::string& path, VmClassID& out, bool fileSystem = false);
  // Forgets the class name; the next request reads its file again. Code
  // still in use lives on.
  void erase(const std::string& name);

  // The code registered for the class name, or null.
  RCPtr<VmCode> getCode(const std::string& name) const;

  // Once per frame: closes the instruction counts of every loaded code.
  void endTick();
  // At shut-down: the instruction statistics of every loaded code.
  void printStatistics();

  // True for an ICE identifier: a letter or '_', then letters, digits, '_'.
  static bool isClassName(const std::string& name);

private:
  // Class names ordered ignoring letter case.
  struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  using Registry = std::map<std::string, RCPtr<VmCode>, NameLess>;

  VmCodeManager();
  // The first call of getInstance makes the manager.
  static VmCodeManager& createInstance();
  VmClass* reportMissingClass(VmClassID id) const;

  static VmCodeManager* sInstance;

  Registry mRegistry;  // a null code marks a load in progress
  std::vector<std::string> mSearchPath;
  IDManager<VmClassID, VmClass> mClassIDs;
};

#endif
