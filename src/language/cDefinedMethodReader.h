#ifndef QV_LANGUAGE_CDEFINEDMETHODREADER_H
#define QV_LANGUAGE_CDEFINEDMETHODREADER_H

#include "assets/VMFDefinedMethodReader.h"

// DM: a public method of the class whose CL record encloses it, entered at
// its method ID; the FL records nested under it become its parameters.
// Private methods are left out, with their parameters.
class cDefinedMethodReader : public VMFDefinedMethodReader {
public:
  explicit cDefinedMethodReader(ChuffReader& reader) : VMFDefinedMethodReader(reader) {}
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

protected:
  void echo(const std::string& line) const override;
};

#endif
