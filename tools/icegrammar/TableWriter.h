#ifndef QV_TOOLS_ICEGRAMMAR_TABLEWRITER_H
#define QV_TOOLS_ICEGRAMMAR_TABLEWRITER_H

#include "TableImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace icegrammar {

// Lays table images out in the file formats the runtime reads.
class TableWriter {
public:
  static std::vector<uint8_t> lexTable(const LexTableImage& image);
  static std::vector<uint8_t> parseTable(const ParseTableImage& image);
  static std::vector<uint8_t> expressionList(const LexList& list);

  // Writes to a temporary file beside the target, then renames it into
  // place; false (and the old file untouched) when any step fails.
  static bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
  static bool writeFile(const std::string& path, const std::string& text);
};

}  // namespace icegrammar

#endif
