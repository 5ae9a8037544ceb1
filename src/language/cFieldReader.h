#ifndef QV_LANGUAGE_CFIELDREADER_H
#define QV_LANGUAGE_CFIELDREADER_H

#include "assets/VMFFieldReader.h"

// FL: a public field of the enclosing class, entered at its field ID, or a
// parameter of the enclosing method, appended. Private fields and
// references to fields of other classes are left out.
class cFieldReader : public VMFFieldReader {
public:
  explicit cFieldReader(ChuffReader& reader) : VMFFieldReader(reader) {}
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

protected:
  void echo(const std::string& line) const override;
};

#endif
