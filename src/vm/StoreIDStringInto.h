#ifndef QV_VM_STOREIDSTRINGINTO_H
#define QV_VM_STOREIDSTRINGINTO_H

#include "assets/ChuffField.h"
#include "assets/VMFArrayChunkReaderFunctor.h"

#include <string>
#include <vector>

// Stores every (ID, text) item at entry ID of a string list, growing the
// list with empty strings as needed; a later item overwrites an earlier one.
class StoreIDStringInto : public VMFArrayChunkReaderFunctor<IDStringPair> {
public:
  explicit StoreIDStringInto(std::vector<std::string>* target) : mTarget(target) {}
  ~StoreIDStringInto() override;
  void reserve(size_t count) override;
  void add(const IDStringPair& item) override;
  ChuffObj* result() override;

private:
  std::vector<std::string>* mTarget;
};

#endif
