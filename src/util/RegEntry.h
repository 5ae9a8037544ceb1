#ifndef QV_UTIL_REGENTRY_H
#define QV_UTIL_REGENTRY_H

#include <string>

namespace util {

// One setting, named by a registry-style key such as
// "user/rodevedod/world/PhysicsRate". The key's hierarchy is recorded, but
// the value lives in the configuration pair named by the key's last
// component, so every key ending in "PhysicsRate" (and the command-line
// option of that name) is the same setting. Every store rewrites the user
// profile, so a changed setting survives the next start.
class RegEntry {
public:
  static constexpr int kUserRoot = 0;
  static constexpr int kMachineRoot = 1;

  explicit RegEntry(const std::string& key);

  // The raw value text, never null: "" for a missing setting, "." for any
  // key ending in "Program_Directory".
  const char* getValue() const;
  bool exists() const;
  std::string getString() const;
  // The longest numeric prefix of the value, 0 when there is none.
  float getFloat() const;
  int getInt() const;

  void setString(const std::string& text);
  void setCString(const char* text);
  // Stored with three decimals ("30.000"); answers the number.
  float setFloat(float value);
  void setInt(int value);
  void copyValue(const RegEntry& other);

  bool equals(const std::string& text) const;
  bool equalsCString(const char* text) const;
  bool isMachine() const { return mRoot == kMachineRoot; }

  int getRoot() const { return mRoot; }
  const std::string& getPath() const { return mPath; }
  const std::string& getValueName() const { return mValueName; }

private:
  void store(const char* text);

  int mRoot;
  std::string mPath;
  std::string mValueName;
};

}  // namespace util

#endif
