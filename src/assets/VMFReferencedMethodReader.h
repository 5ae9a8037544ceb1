#ifndef QV_ASSETS_VMFREFERENCEDMETHODREADER_H
#define QV_ASSETS_VMFREFERENCEDMETHODREADER_H

#include "assets/ChuffField.h"
#include "assets/VMFMemberReader.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// RM: a method of another class that the file calls: its ID, its result
// type pair, its parameter count, the type pair of every parameter and its
// name.
class VMFReferencedMethodReader : public VMFMemberReader {
public:
  using TypePair = std::pair<int16_t, int16_t>;

  explicit VMFReferencedMethodReader(ChuffReader& reader) : VMFMemberReader(reader, "RM") {}
  ~VMFReferencedMethodReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

  uint16_t getParamCount() const { return mParamCount.value(); }
  const std::vector<TypePair>& getParams() const { return mParams; }

protected:
  bool readRecord(ChuffIStream& in);

private:
  ChuffU16 mParamCount;
  std::vector<TypePair> mParams;
};

#endif
