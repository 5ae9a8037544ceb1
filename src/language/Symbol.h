#ifndef QV_LANGUAGE_SYMBOL_H
#define QV_LANGUAGE_SYMBOL_H

#include "assets/VmfRecords.h"

#include <cstdint>
#include <string>

class ChuffChunkWriter;
class TypeInfo;

// A named thing the compiler knows: a field, a variable, a parameter, a
// procedure or a class. Members of a class carry a member ID.
class Symbol {
public:
  Symbol(std::string name, TypeInfo* type) : mName(std::move(name)), mType(type) {}
  virtual ~Symbol();
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;

  const std::string& getName() const { return mName; }
  TypeInfo* getType() const { return mType; }
  void setType(TypeInfo* type) { mType = type; }
  virtual void setID(int id) { mID = id; }
  virtual int getID() const { return mID; }
  bool isPublic() const { return mIsPublic; }
  void setPublic(bool isPublic) { mIsPublic = isPublic; }
  bool isReferenced() const { return mReferenced; }
  void setReferenced(bool referenced) { mReferenced = referenced; }
  virtual int getCategory() const { return 2; }

  // Writes the symbol's member chunk under its class's chunk; true, writing
  // nothing, for symbols that have no chunk.
  virtual bool writeVMF(ChuffChunkWriter& parent, bool definition);
  // What the member chunks store of the symbol.
  VmfMemberRecord memberRecord() const;

private:
  std::string mName;
  TypeInfo* mType;
  int mID = 0;
  bool mIsPublic = true;
  bool mReferenced = false;
};

// A value that a compiled-class file stores in 16 bits; a value outside
// them throws ChuffOError.
uint16_t vmfWord(int value);
int16_t vmfTypeCode(int value);
// The type code of a type, 0 for none.
int16_t vmfTypeCode(const TypeInfo* type);

#endif
