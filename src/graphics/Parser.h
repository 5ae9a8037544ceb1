#ifndef QV_GRAPHICS_PARSER_H
#define QV_GRAPHICS_PARSER_H

#include <string>

namespace graphics {
class PhysicsSink;
class Structure;
}

// The one way a model file is loaded.
namespace Parser {

// Reads the model file (opened under the name as given) into the
// structure; with a physics sink, also its physics chunk and footprints.
// False when the file is missing or broken (reported), the structure then
// emptied; failure, when given, then receives the report's text (for the
// player), and the empty text on success.
bool load(const std::string& modelFile, graphics::Structure& target, graphics::PhysicsSink* physics,
          std::string* failure = nullptr);
// True when a model is held in memory under the name or a file of that name
// opens with some data; reports nothing.
bool exists(const std::string& modelFile);

// The table of models held in memory (the tests' models), searched by file
// name before any file is opened.
void addTestModel(const std::string& modelFile, const graphics::Structure& model);
void clearTestModels();

}  // namespace Parser

#endif
