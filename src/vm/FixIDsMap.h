#ifndef QV_VM_FIXIDSMAP_H
#define QV_VM_FIXIDSMAP_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class LoaderPatchTable;

// The renumberings of one kind of member ID (methods or fields) found while
// a file loads: per file-local class number, which old ID has become which
// new one. The class whose records are being read is the current class;
// addPatch writes into it. After the file has been read, lookup rewrites
// the operands a patch table lists.
class FixIDsMap {
public:
  using IDMap = std::map<uint16_t, uint16_t>;
  using ClassMap = std::map<uint16_t, IDMap>;

  // Member IDs are 16-bit operands: every ID lies below this.
  static constexpr uint32_t kIDLimit = 0x10000;

  FixIDsMap() = default;
  FixIDsMap(const FixIDsMap&) = delete;
  FixIDsMap& operator=(const FixIDsMap&) = delete;
  virtual ~FixIDsMap();

  // Makes the class current for the records of its class record. The
  // current class is dropped first when nothing was recorded for it. False,
  // with nothing changed, when the class has an entry already.
  bool selectClass(uint16_t classID);
  // Makes the class current, entering it when it has no entry yet.
  void setCurrentClass(uint16_t classID);
  // Records old -> new for the current class. Recording the same pair again
  // changes nothing; false, with the first mapping kept, when the old ID is
  // mapped to another ID already.
  bool addPatch(uint16_t oldID, uint16_t newID);

  // The new ID of an operand of the class, or the old ID when nothing maps it.
  uint16_t lookup(uint16_t classID, uint16_t oldID) const;
  // Rewrites every operand of the table whose ID was renumbered. Entries
  // that do not fit in the code are left alone.
  void lookup(std::vector<uint8_t>& code, const LoaderPatchTable& table) const;

  // The number of renumberings over all classes.
  size_t count() const;
  const ClassMap& getMap() const { return mMap; }

private:
  ClassMap mMap;
  ClassMap::iterator mCurrent;
  bool mCurrentValid = false;
};

#endif
