#ifndef QV_TOOLS_COBWRITE_COBWRITER_H
#define QV_TOOLS_COBWRITE_COBWRITER_H

#include "cobwrite/ModelSource.h"

#include <cstdint>
#include <string>
#include <vector>

// Turns a model source into the bytes of a model file and the text of its
// animation companion. Chunk IDs run 1, 2, 3, ... in writing order; the
// same source always gives the same bytes.
class CobWriter {
public:
  // False with a message when the source cannot be written (a channel
  // without a key at its object's first frame).
  bool write(const ModelSource& source, std::vector<uint8_t>& cob, std::string& anim, std::string& error);
  // Warnings of the last write: visible meshes without a texture, targets
  // that match no node.
  const std::vector<std::string>& warnings() const { return mWarnings; }

  // The path of every node, as the game binds animation targets to them.
  static std::vector<std::string> paths(const ModelSource& source);
  // The companion's file name: the output's name lower-cased, ".cob"
  // replaced by ".anim" (the folder is kept as it is).
  static std::string companionName(const std::string& output);

  // Reads the source file and writes OUTPUT and, when the source names
  // animations, its companion; each through a temporary file renamed into
  // place.
  bool writeFiles(const std::string& sourceFile, const std::string& output, std::string& error);

private:
  std::vector<std::string> mWarnings;
};

#endif
