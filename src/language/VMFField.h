#ifndef QV_LANGUAGE_VMFFIELD_H
#define QV_LANGUAGE_VMFFIELD_H

#include <cstdint>
#include <string>

// A field or parameter of a cached class, as its FL record gives it: the
// type code and, for an array, the element type code (else 0). The name is
// the name of its table entry.
struct VMFField {
  int16_t mTypeCode = 0;
  int16_t mElementTypeCode = 0;
};

// A cached class or method that receives the FL records nested under it.
class VMFFieldParent {
public:
  virtual ~VMFFieldParent();
  virtual void addField(int index, const std::string& name, const VMFField& field) = 0;
};

#endif
