#ifndef QV_ASSETS_CHUFFHEADERFORMATMAP_H
#define QV_ASSETS_CHUFFHEADERFORMATMAP_H

#include "assets/ChuffField.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class ChuffHeaderFormat;

// A parsed header spec before it is applied to a format: the header size and
// the fields by offset, at most one per offset.
class ChuffHeaderFormatMap {
public:
  // Gives the field just added to the format its role; throws
  // ChuffHeaderError when the field is of the wrong kind or the role is taken.
  using Setter = std::function<bool(int16_t index)>;

  ChuffHeaderFormatMap() = default;
  virtual ~ChuffHeaderFormatMap();
  ChuffHeaderFormatMap(const ChuffHeaderFormatMap&) = delete;
  ChuffHeaderFormatMap& operator=(const ChuffHeaderFormatMap&) = delete;

  void setHeaderSize(uint32_t size) { mHeaderSize = size; }
  uint32_t headerSize() const { return mHeaderSize; }
  // False, dropping the field, when an entry at that offset exists.
  bool add(const std::string& name, std::unique_ptr<ChuffField> field, uint32_t offset, Setter setter = nullptr);
  // No two fields overlap and all of them end within the header size.
  bool isConsistent() const;
  // Adds the fields to the format by offset, fillers in the gaps.
  bool applyTo(ChuffHeaderFormat& format);

private:
  struct Entry {
    std::string name;
    std::unique_ptr<ChuffField> field;
    Setter setter;
  };

  uint32_t mHeaderSize = 0;
  std::map<uint32_t, Entry> mEntries;
};

#endif
