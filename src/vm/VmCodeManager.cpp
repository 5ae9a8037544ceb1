/*
 * Keeps a map from class name to loaded code and turns a request for a class into a registry hit
 * or a file load. A request goes to findClass first, and only its kNotFound leads on to a file,
 * which one loadClass looks for on the search path and loadVMF takes from an explicit path. Both
 * then hand the open file to the other loadClass, the one place here that adds entries. While that
 * load runs the name may map to a null code, so whatever walks the registry must allow for null.
 * Class IDs live in a table of their own, apart from the names.
 */
#include "vm/VmCodeManager.h"

#include "assets/PackedFile.h"
#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/ErrorMark.h"
#include "util/NameTable.h"
#include "util/PlumtrexException.h"
#include "util/StringUtil.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"

#include <cctype>
#include <exception>
#include <istream>

namespace {

const char* const kDefaultSearchPath = "Vehicles;Components/Physical;Components/Logical;Include;Scenarios";
const char* const kClassFileExtension = ".vmf";
const char kDirectorySeparator = '/';

// The character functions are undefined for negative values other than EOF, which a plain char
// above 127 may be, hence the cast.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool isNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

void logError(const std::string& text) { errorlog::printErrorText(text); }

// The path under which the asset layer opens the file; empty when there is
// no such file.
std::string fullPathOf(const std::string& file) {
  // loadClass names a VmCode by the getName of its opened file, so a trial open here lets
  // findClass compare two names of the same kind.
  PackedFile probe;
  if (!probe.open(file, true)) return std::string();
  return probe.getName();
}

}  // namespace

// Both sides are folded to upper case, so "Car" and "CAR" are one key, and a second spelling finds
// the first one's entry. When one name is the start of the other the shorter sorts first, "Car"
// before "Cart".
bool VmCodeManager::NameLess::operator()(const std::string& a, const std::string& b) const {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const int ca = std::toupper(static_cast<unsigned char>(a[i]));
    const int cb = std::toupper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

VmCodeManager* VmCodeManager::sInstance = nullptr;

// The static local makes the object once even if this is called again; sInstance then lets
// getInstance skip the call.
VmCodeManager& VmCodeManager::createInstance() {
  static VmCodeManager* instance = new VmCodeManager;
  sInstance = instance;
  return *instance;
}

VmCodeManager::VmCodeManager() : mClassIDs("VmClassID", kFirstClassID, kLastClassID) {
  setSearchPath(kDefaultSearchPath);
}

// VmClass is told of the change before the table is altered, here as well as in releaseClassID.
// Keep that notice with any new way of changing the ID table.
VmClassID VmCodeManager::allocateClassID(VmClass* cls) {
  VmClass::noteCallTargetsChanged();
  return mClassIDs.create(cls);
}

void VmCodeManager::releaseClassID(VmClassID id) {
  VmClass::noteCallTargetsChanged();
  // A class made when every class ID was in use holds the null ID.
  if (id != decltype(mClassIDs)::kNullID) mClassIDs.release(id);
}

VmClass* VmCodeManager::reportMissingClass(VmClassID id) const {
  ErrorLog::printError("VmCodeManager::checkClass(%d) failed\n", id);
  return nullptr;
}

VmClass* VmCodeManager::getClassForID(VmClassID id) const { return mClassIDs.lookup(id); }


const char* VmCodeManager::getDefaultSearchPath() { return kDefaultSearchPath; }

// The text can be given back to setSearchPath and yields the same list: parts that already end in
// '/' are not given a second one, and empty parts survive the join and the split.
std::string VmCodeManager::getSearchPath() const { return joinStrings(mSearchPath, kSearchPathSeparator); }

// Yields one part more than there are separators: "A;;B" gives "A", "" and "B", and an empty text
// gives a single empty part, so the result is never an empty list.
std::vector<std::string> VmCodeManager::splitSearchPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = path.find(kSearchPathSeparator, start);
    parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

void VmCodeManager::setSearchPath(const std::string& path) {
  mSearchPath = splitSearchPath(path);
  for (std::string& part : mSearchPath) {
    // An empty part is left alone, because a lone '/' would name the root directory.
    if (!part.empty() && part.back() != kDirectorySeparator) part += kDirectorySeparator;
  }
}

// The first character has the stricter test: "Car2" passes, "2Car" fails at once, and "a/b" fails
// in the loop at '/'.
bool VmCodeManager::isClassName(const std::string& name) {
  if (name.empty() || !isNameStart(name[0])) return false;
  for (char c : name) {
    if (!isNamePart(c)) return false;
  }
  return true;
}

// Never loads anything. A missing entry gives kNotFound, a null entry kFailed, and out is written
// on the last path only, so callers must test the result before they use the ID.
int VmCodeManager::findClass(const std::string& name, const std::string& file, VmClassID& out) {
  const auto entry = mRegistry.find(name);
  if (entry == mRegistry.end()) return kNotFound;
  if (!entry->second) {
    ErrorLog::printError("VmCodeManager::findClass(%s, %s) found error entry\n", name.c_str(), file.c_str());
    return kFailed;
  }
  const std::string& registered = entry->second->getName();
  if (!file.empty()) {
    const std::string full = fullPathOf(file);
    // A file that cannot be opened has an empty full path. That cannot match a registered name,
    // since loadClass refuses a file without one, so the case ends as a conflict too.
    if (!sameNameIgnoringCase(full, registered)) {
      if (full.empty()) {
        logError("VmCodeManager::findClass(" + name + ", " + file +
                 "): file not found, and classname conflicts with existing class from " + registered);
      } else {
        logError("VmCodeManager::findClass(" + name + ", " + file + ") found duplicate class name:\n  first  from " +
                 registered + "\n  second from " + full);
      }
      return kConflict;
    }
  }
  // An entry gets its code only after loadClass has found the class in it, so null is not expected
  // here.
  const VmClass* clptr = entry->second->getClass(name, false);
  QV_ASSERT(clptr);
  if (clptr == nullptr) return kFailed;
  out = clptr->getID();
  return kFound;
}

int VmCodeManager::loadClass(const std::string& name, VmClassID& out) {
  // With no file given a conflict cannot arise. Any result but kNotFound is final, so a name whose
  // load is still running is not read a second time.
  const int found = findClass(name, std::string(), out);
  if (found != kNotFound) return found;
  // The name becomes a file name: only an identifier may, so it can never
  // name a file outside the search path's directories.
  if (!isClassName(name)) {
    ErrorLog::printError("VmCodeManager::loadClass(%s): not a class name, no file looked for\n", name.c_str());
    return kNotFound;
  }
  // A copy: loading the file may change the search path.
  const PackedFile::SearchPath directories = mSearchPath;
  PackedFile file;
  if (PackedFile::openOnSearchPath(file, name + kClassFileExtension, directories, true)) {
    return loadClass(name, file, out);
  }
  if (ErrorLog::isEnabled('w'))
    ErrorLog::printWarning("VmCodeManager::loadClass(%s) couldn't find VMF file", name.c_str());
  return kNotFound;
}

int VmCodeManager::loadClass(const std::string& name, PackedFile& file, VmClassID& out) {
  // The entry guards the load: a request for the same name while it runs
  // finds the error entry and fails.
  const bool guardAdded = mRegistry.emplace(name, RCPtr<VmCode>()).second;
  RCPtr<VmCode> code(new VmCode(file.getName()));
  if (ErrorLog::isEnabled('v')) {
    ErrorLog::printString("VmCodeManager::loadClass(" + file.getName() + "): attempting to load VMF");
  }
  bool loaded = false;
  try {
    // The name is tested first, so a file without one is never read. An exception from Load leaves
    // loaded false and joins the ordinary failure path below.
    loaded = !file.getName().empty() && code->Load(file.getStream());
  } catch (const std::exception& error) {
    ErrorLog::printError("VmCodeManager::loadClass(%s, %s): %s\n", name.c_str(), code->getName().c_str(), error.what());
    code->clear();
  } catch (const PlumtrexException& error) {
    ErrorLog::printError("VmCodeManager::loadClass(%s, %s): %s\n", name.c_str(), code->getName().c_str(),
                         error.getMessage());
    code->clear();
  } catch (const nametableError&) {
    code->clear();
  }
  file.close();

  const VmClass* cls = nullptr;
  if (!loaded) {
    ErrorLog::printError("VmCodeManager::loadClass(%s, %s) couldn't load\n", name.c_str(), code->getName().c_str());
  } else {
    cls = code->getClass(name, false);
    // Finding the class is not enough: it must belong to this very code, so a class that the file
    // merely reaches in another code does not count as its definition.
    if (cls == nullptr || cls->getCode() != code.get()) {
      ErrorLog::printError("VmCodeManager::loadClass(%s, %s) couldn't find definition for class %s\n", name.c_str(),
                           code->getName().c_str(), name.c_str());
      cls = nullptr;
      code->clear();
    }
  }
  if (cls == nullptr) {
    // A refused file leaves the registry as it was.
    if (guardAdded) mRegistry.erase(name);
    return kFailed;
  }
  // Replaces the null guard, or an older code under the name, in which case the registry gives up
  // its reference to the old one.
  mRegistry[name] = code;
  out = cls->getID();
  return kFound;
}

int VmCodeManager::loadVMF(const std::string& path, VmClassID& out, bool fileSystem) {
  std::vector<std::string> parts;
  splitPath(path, parts);
  const std::string className = parts[2];
  // "Vehicles/Car" has no extension and becomes "Vehicles/Car.vmf", with "Car" as the class to
  // look for. A path with another extension is used as it stands.
  const std::string filePath = parts[3].empty() ? path + kClassFileExtension : path;
  const int found = findClass(className, filePath, out);
  if (found != kNotFound) return found;
  PackedFile file;
  if (!file.open(filePath, fileSystem)) {
    ErrorLog::printError("VmCodeManager::loadVMF(%s) couldn't open file\n", filePath.c_str());
    return kNotFound;
  }
  return loadClass(className, file, out);
}

void VmCodeManager::erase(const std::string& name) {
  const auto entry = mRegistry.find(name);
  if (entry == mRegistry.end()) {
    if (ErrorLog::isEnabled('w')) ErrorLog::printWarning("VmCodeManager::erase(%s) didn't find entry\n", name.c_str());
    return;
  }
  if (ErrorLog::isEnabled('i')) ErrorLog::printInfo("VmCodeManager::erase(%s)\n", name.c_str());
  mRegistry.erase(entry);
}

// Null has two meanings here: the name is unknown, or its load is still running.
RCPtr<VmCode> VmCodeManager::getCode(const std::string& name) const {
  const auto entry = mRegistry.find(name);
  return entry != mRegistry.end() ? entry->second : RCPtr<VmCode>();
}

void VmCodeManager::endTick() {
  for (auto& entry : mRegistry) {
    // The entry of a class that is being loaded has no code yet.
    if (entry.second) entry.second->endTick();
  }
}

void VmCodeManager::printStatistics() {
  for (auto& entry : mRegistry) {
    if (entry.second) entry.second->printStatistics();
  }
}
