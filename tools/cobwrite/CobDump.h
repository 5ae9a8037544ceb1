#ifndef QV_TOOLS_COBWRITE_COBDUMP_H
#define QV_TOOLS_COBWRITE_COBDUMP_H

#include <cstdint>
#include <string>
#include <vector>

// A reading aid: one line per chunk of a model file (type, IDs, length, and
// the name and counts of objects), stopping at a chunk that runs past the
// end of the file.
class CobDump {
public:
  static std::string dump(const std::vector<uint8_t>& file);
};

#endif
