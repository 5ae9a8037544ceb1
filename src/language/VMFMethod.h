#ifndef QV_LANGUAGE_VMFMETHOD_H
#define QV_LANGUAGE_VMFMETHOD_H

#include "assets/ChuffObj.h"
#include "language/VMFField.h"
#include "util/NameTable.h"

#include <cstdint>

// A public method of a cached class, as its DM record gives it: the result
// type code (0 for a sub), the second type number (written as 0), and its
// parameters in record order (the FL records nested under the DM record).
class VMFMethod : public VMFFieldParent, public ChuffObj {
public:
  VMFMethod() = default;
  VMFMethod(int16_t resultTypeCode, int16_t secondTypeCode, int parameterCount);
  ~VMFMethod() override;

  // Appends the parameter; the index is its place in the record order.
  void addField(int index, const std::string& name, const VMFField& field) override;

  int16_t getResultTypeCode() const { return mResultTypeCode; }
  int16_t getSecondTypeCode() const { return mSecondTypeCode; }
  int getParameterCount() const { return mParameterCount; }
  const NameTable<VMFField>& getParameters() const { return mParameters; }

private:
  int16_t mResultTypeCode = 0;
  int16_t mSecondTypeCode = 0;
  int mParameterCount = 0;
  NameTable<VMFField> mParameters;
};

#endif
