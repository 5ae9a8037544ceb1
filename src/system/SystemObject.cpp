#include "system/SystemObject.h"

#include "system/BuiltinRegistration.h"
#include "system/NotBuiltHandler.h"
#include "util/ErrorLog.h"
#include "util/linux/vesk_paths.h"
#include "util/linux/vesk_replacefile.h"

#include <strings.h>

namespace {

constexpr const char* kGeneralClass = "GeneralSystemObject";
constexpr const char* kInvalidClassName = "InvalidClassName";
constexpr const char* kHeaderExtension = ".ice";
constexpr const char* kFunctionPrefix = "public function ";
constexpr const char* kSubPrefix = "public sub ";
constexpr const char* kFunctionEnd = "end function";
constexpr const char* kSubEnd = "end sub";

// The bits of the classes with a table, in table order.
constexpr int kTableBits[SystemObject::kTableCount] = {64, 32, 8, 2, 128, 256, 16, 4};
// The access bit of each system class in the registry's order of names.
constexpr int kHeaderBits[SystemObject::kTableCount + 1] = {1, 64, 32, 8, 2, 128, 256, 16, 4};

struct ClassBit {
  int bit;
  const char* name;
};
constexpr ClassBit kClassBits[] = {
    {1, "GeneralSystemObject"},      {64, "ArenaObjectSystemObject"},         {32, "ComponentSystemObject"},
    {8, "GameSystemSystemObject"},   {2, "LayoutSystemObject"},               {128, "LogicalComponentSystemObject"},
    {256, "PhysicalComponentSystemObject"}, {16, "ScenarioSystemObject"},     {4, "VehicleSystemObject"},
};

struct NamePair {
  const char* first;
  const char* second;
};
// What each header includes, in order.
constexpr NamePair kIncludePairs[] = {
    {"GeneralSystemObject", "Point"},
    {"GeneralSystemObject", "Position"},
    {"GeneralSystemObject", "NamedData"},
    {"ArenaObjectSystemObject", "GameSystemSystemObject"},
    {"ArenaObjectSystemObject", "Component"},
    {"ArenaObjectSystemObject", "Position"},
    {"ArenaObjectSystemObject", "Point"},
    {"ComponentSystemObject", "GameSystemSystemObject"},
    {"ComponentSystemObject", "Component"},
    {"LayoutSystemObject", "GeneralSystemObject"},
    {"LayoutSystemObject", "EventBinding"},
    {"GameSystemSystemObject", "GeneralSystemObject"},
    {"GameSystemSystemObject", "Position"},
    {"LogicalComponentSystemObject", "ComponentSystemObject"},
    {"LogicalComponentSystemObject", "Vector"},
    {"LogicalComponentSystemObject", "Component"},
    {"LogicalComponentSystemObject", "Point"},
    {"LogicalComponentSystemObject", "Position"},
    {"PhysicalComponentSystemObject", "ComponentSystemObject"},
    {"PhysicalComponentSystemObject", "Position"},
    {"PhysicalComponentSystemObject", "Component"},
    {"PhysicalComponentSystemObject", "SlowProjectile"},
    {"ScenarioSystemObject", "GameSystemSystemObject"},
    {"ScenarioSystemObject", "Component"},
    {"ScenarioSystemObject", "Point"},
    {"ScenarioSystemObject", "ArenaObject"},
    {"ScenarioSystemObject", "EventBinding"},
    {"VehicleSystemObject", "GeneralSystemObject"},
    {"VehicleSystemObject", "Component"},
    {"VehicleSystemObject", "Position"},
};
// Each system class but the root and the class it extends.
constexpr NamePair kBaseClasses[] = {
    {"LayoutSystemObject", "GeneralSystemObject"},        {"VehicleSystemObject", "GeneralSystemObject"},
    {"GameSystemSystemObject", "GeneralSystemObject"},    {"ScenarioSystemObject", "GameSystemSystemObject"},
    {"ArenaObjectSystemObject", "GameSystemSystemObject"}, {"ComponentSystemObject", "GameSystemSystemObject"},
    {"LogicalComponentSystemObject", "ComponentSystemObject"},
    {"PhysicalComponentSystemObject", "ComponentSystemObject"},
};

// The mask of each table: the class's bit and those of its ancestors.
int tableMask(int index) {
  static const int kMasks[SystemObject::kTableCount] = {64 | 8 | 1,  32 | 8 | 1,       8 | 1,          2 | 1,
                                                        128 | 32 | 8 | 1, 256 | 32 | 8 | 1, 16 | 8 | 1, 4 | 1};
  return kMasks[index];
}

bool sameIgnoringCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

void appendBlock(std::string& out, const SystemFunction& function) {
  const bool isSub = function.returnText.empty();
  out += "  ";
  out += isSub ? kSubPrefix : kFunctionPrefix;
  out += function.name + "(" + function.argumentText + ") " + function.returnText + "\n";
  if (function.description.empty()) {
    out += "    ' This function defines an interface\n";
  } else {
    std::string::size_type start = 0;
    while (start < function.description.size()) {
      std::string::size_type end = function.description.find('\n', start);
      if (end == std::string::npos) end = function.description.size();
      out += "    ' " + function.description.substr(start, end - start) + "\n";
      start = end + 1;
    }
  }
  out += "  ";
  out += isSub ? kSubEnd : kFunctionEnd;
  out += "\n\n";
}

}  // namespace

SystemObject& SystemObject::getInstance() {
  static SystemObject* instance = new SystemObject();  // lives as long as loaded code
  return *instance;
}

SystemObject::SystemObject() {
  mSystemClassNames.push_back(getSystemClassNameFromSpecifier(1));
  for (int bit : kTableBits) {
    mSystemClassNames.push_back(getSystemClassNameFromSpecifier(bit));
    mFunctionTables.push_back(std::make_unique<FunctionTable>());
  }
  registerFunctions();
}

SystemObject::~SystemObject() = default;

void SystemObject::addFunction(const std::string& name, SystemFunctionHandler handler, int accessBits,
                               const std::string& argumentText, const std::string& returnText,
                               const std::string& description) {
  mRegistrations.push_back(SystemFunction{name, argumentText, returnText, description, handler, accessBits});
}

void SystemObject::registerFunctions() {
  const BuiltinRegistration* list = BuiltinRegistration::list();
  for (std::size_t i = 0; i < BuiltinRegistration::kCount; ++i) {
    const BuiltinRegistration& builtin = list[i];
    SystemFunctionHandler handler = builtin.handler != nullptr ? builtin.handler : NotBuiltHandler::forIndex(i);
    addFunction(builtin.name, handler, builtin.accessBits, builtin.argumentText, builtin.returnText,
                builtin.description);
  }
  recordHeaderData();
  fillTables();
}

void SystemObject::recordHeaderData() {
  for (const NamePair& pair : kIncludePairs) mIncludePairs.emplace_back(pair.first, pair.second);
  for (const NamePair& pair : kBaseClasses) mBaseClasses[pair.first] = pair.second;
}

void SystemObject::fillTables() {
  for (const SystemFunction& function : mRegistrations) {
    for (int k = 0; k < kTableCount; ++k) {
      if ((function.accessBits & tableMask(k)) != 0) mFunctionTables[k]->push_back(function);
    }
  }
  // The VM's view of each table: names and handlers, in the same order.
  for (int k = 0; k < kTableCount; ++k) {
    const FunctionTable& table = *mFunctionTables[k];
    if (table.size() > kMaxTableSize) {
      ErrorLog::fatalError("SystemObject: table %d holds %d built-ins, more than a byte can offset.\n", k,
                           static_cast<int>(table.size()));
    }
    NativeFunctionTable native;
    native.reserve(table.size());
    for (const SystemFunction& function : table) native.push_back(NativeFunction{function.name.c_str(), function.handler});
    mNativeTables.push_back(std::move(native));
  }
}

int SystemObject::tableIndex(int accessSpecifier) const {
  int highest = accessSpecifier;
  for (int i = 1; (accessSpecifier >> i) > 0 && i <= 8; ++i) highest = (accessSpecifier >> i) << i;
  for (int k = 0; k < kTableCount; ++k) {
    if (highest == kTableBits[k]) return k;
  }
  ErrorLog::printError("SystemObject::getFunctionTable: accessSpecifier %d is invalid.\n", accessSpecifier);
  return -1;
}

const FunctionTable* SystemObject::getSystemFunctionTable(int accessSpecifier) const {
  const int index = tableIndex(accessSpecifier);
  return index < 0 ? nullptr : mFunctionTables[index].get();
}

const NativeFunctionTable* SystemObject::getFunctionTable(int accessSpecifier) const {
  const int index = tableIndex(accessSpecifier);
  return index < 0 ? nullptr : &mNativeTables[index];
}

std::string SystemObject::getSystemClassNameFromSpecifier(int accessSpecifier) const {
  for (const ClassBit& entry : kClassBits) {
    if (entry.bit == accessSpecifier) return entry.name;
  }
  ErrorLog::printError("SystemObject::getSystemClassNameFromSpecifier: accessSpecifier %d is invalid.\n",
                       accessSpecifier);
  return kInvalidClassName;
}

int SystemObject::getSpecifierFromSystemClassName(const std::string& className) const {
  for (const ClassBit& entry : kClassBits) {
    if (sameIgnoringCase(className, entry.name)) return entry.bit;
  }
  return 0;
}

bool SystemObject::hasFunctionTable(const std::string& className) const {
  for (const std::string& name : mSystemClassNames) {
    if (!sameIgnoringCase(name, kGeneralClass) && sameIgnoringCase(name, className)) return true;
  }
  return false;
}

void SystemObject::clearHeaderState() {
  mRegistrations.clear();
  mIncludePairs.clear();
  mBaseClasses.clear();
}

bool SystemObject::generateAllHeaders() {
  // Heads, then each built-in in every header that declares it, then the
  // ends; a file is written only when it is whole.
  std::vector<std::string> headers;
  for (const std::string& className : mSystemClassNames) {
    std::string head = "' " + className + "\n' This file is automatically generated, please do not edit.\n";
    for (const auto& pair : mIncludePairs) {
      if (pair.first == className) head += "#include <" + pair.second + ".ice>\n";
    }
    head += "\n";
    const auto base = mBaseClasses.find(className);
    head += base != mBaseClasses.end() ? "class " + className + " extends " + base->second + "\n"
                                       : "class " + className + "\n";
    headers.push_back(head);
  }
  for (const SystemFunction& function : mRegistrations) {
    for (std::size_t index = 0; index < headers.size(); ++index) {
      if ((function.accessBits & kHeaderBits[index]) != 0) appendBlock(headers[index], function);
    }
  }
  bool allWritten = true;
  const std::string directory = vesk_getprefsdir();
  for (std::size_t index = 0; index < headers.size(); ++index) {
    headers[index] += "end class\n";
    const std::string fileName = mSystemClassNames[index] + kHeaderExtension;
    int error = 0;
    if (directory.empty() || vesk_replacefile(directory + "/" + fileName, headers[index], error) != kReplaceDone) {
      ErrorLog::printError("SystemObject::generateHeaders: Couldn't open file %s for writing.\n", fileName.c_str());
      allWritten = false;
    }
  }
  return allWritten;
}
