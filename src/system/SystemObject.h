#ifndef QV_SYSTEM_SYSTEMOBJECT_H
#define QV_SYSTEM_SYSTEMOBJECT_H

#include "system/SystemFunction.h"
#include "vm/NativeFunction.h"
#include "vm/SystemClassRegistry.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The registry of the built-ins: every built-in once, in registration
// order, and the function tables of the eight system classes that have one,
// which the loader binds the system classes' methods to. The tables and
// their order never change after construction, because compiled code keeps
// the offsets. The registry also writes the ICE system headers from which
// programs learn the system classes.
//
// The system classes and their access bits, in the registry's order (the
// header files are written in this order):
//   GeneralSystemObject 1 (no table), ArenaObjectSystemObject 64 (table 0),
//   ComponentSystemObject 32 (1), GameSystemSystemObject 8 (2),
//   LayoutSystemObject 2 (3), LogicalComponentSystemObject 128 (4),
//   PhysicalComponentSystemObject 256 (5), ScenarioSystemObject 16 (6),
//   VehicleSystemObject 4 (7).
class SystemObject : public SystemClassRegistry {
public:
  static constexpr int kTableCount = 8;
  static constexpr std::size_t kMaxTableSize = 256;  // offsets are one byte

  static SystemObject& getInstance();

  ~SystemObject() override;
  SystemObject(const SystemObject&) = delete;
  SystemObject& operator=(const SystemObject&) = delete;

  void addFunction(const std::string& name, SystemFunctionHandler handler, int accessBits,
                   const std::string& argumentText, const std::string& returnText, const std::string& description);

  // The table serving a class with these access bits (its highest bit
  // decides), or null with a log line.
  const FunctionTable* getSystemFunctionTable(int accessSpecifier) const;
  const FunctionTable& getTable(int index) const { return *mFunctionTables[index]; }
  const std::vector<SystemFunction>& getRegistrations() const { return mRegistrations; }
  const std::vector<std::string>& getSystemClassNames() const { return mSystemClassNames; }

  // The class name of one access bit, or "InvalidClassName" with a log line.
  std::string getSystemClassNameFromSpecifier(int accessSpecifier) const;

  // SystemClassRegistry: names compare ignoring letter case.
  bool hasFunctionTable(const std::string& className) const override;
  int getSpecifierFromSystemClassName(const std::string& className) const override;
  const NativeFunctionTable* getFunctionTable(int accessSpecifier) const override;

  // Forgets the registration list and the header data; the tables stay.
  void clearHeaderState();

  // Writes the nine headers into the preferences directory, each through a
  // temporary file renamed into place; true when all nine were written. A
  // header that fails is reported and leaves the previous file whole.
  bool generateAllHeaders();

private:
  SystemObject();

  void registerFunctions();
  void recordHeaderData();
  void fillTables();
  // Index of the table for the specifier, or -1 with the log line.
  int tableIndex(int accessSpecifier) const;

  std::vector<SystemFunction> mRegistrations;
  std::vector<std::string> mSystemClassNames;
  std::vector<std::pair<std::string, std::string>> mIncludePairs;
  std::map<std::string, std::string> mBaseClasses;
  std::vector<std::unique_ptr<FunctionTable>> mFunctionTables;
  std::vector<NativeFunctionTable> mNativeTables;
};

#endif
