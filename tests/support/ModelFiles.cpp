/*
 * Composes a model description as text, parses it and passes the result to the writer, returning
 * the written bytes as a string. A failure in either step prints the message and aborts, so
 * callers have no error to check.
 */
#include "support/ModelFiles.h"

#include "cobwrite/CobWriter.h"
#include "cobwrite/ModelSource.h"

#include <cstdlib>
#include <cstdio>
#include <vector>

namespace qvtest {

std::string modelFileBytes(const std::string& groupName, const std::string& texture) {
  ModelSource source;
  std::string error;
  const std::string mesh = texture.empty() ? "" : " mesh square {\n  quad 1 1\n  texture " + texture + "\n }\n";
  const std::string text = "group " + groupName + " {\n" + mesh + "}\n";
  std::vector<uint8_t> bytes;
  std::string anim;
  CobWriter writer;
  if (!source.parse(text, error) || !writer.write(source, bytes, anim, error)) {
    std::fprintf(stderr, "modelFileBytes: %s\n", error.c_str());
    std::abort();
  }
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace qvtest
