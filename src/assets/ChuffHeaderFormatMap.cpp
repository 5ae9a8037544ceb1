/*
 * Collects the field entries of a spec, which may come in any order, and builds the format from
 * them by ascending offset. isConsistent must pass before applyTo, which moves the fields out and
 * so works once.
 */
#include "assets/ChuffHeaderFormatMap.h"

#include "assets/ChuffError.h"
#include "assets/ChuffHeaderFormat.h"

ChuffHeaderFormatMap::~ChuffHeaderFormatMap() = default;

bool ChuffHeaderFormatMap::add(const std::string& name, std::unique_ptr<ChuffField> field, uint32_t offset,
                               Setter setter) {
  if (!field || mEntries.count(offset)) return false;
  mEntries.emplace(offset, Entry{name, std::move(field), std::move(setter)});
  return true;
}

bool ChuffHeaderFormatMap::isConsistent() const {
  uint64_t end = 0;
  for (const auto& [offset, entry] : mEntries) {
    // Overlap is refused, a gap is not: T4 ends at 4, L16.4 ends at 20, so the header size must be
    // at least 20.
    if (offset < end) return false;
    end = uint64_t(offset) + entry.field->size();
  }
  return mHeaderSize >= end;
}

bool ChuffHeaderFormatMap::applyTo(ChuffHeaderFormat& format) {
  try {
    for (auto& [offset, entry] : mEntries) {
      format.padTo(offset);
      if (entry.name.empty()) {
        int16_t index = format.addField(std::move(entry.field));
        // Runs after addField because claiming a role needs the index of a field already in the
        // format.
        if (entry.setter && !entry.setter(index)) return false;
      } else {
        format.addField(entry.name, std::move(entry.field));
      }
    }
    format.padTo(mHeaderSize);
  } catch (const ChuffHeaderError&) {
    return false;
  }
  return true;
}
