#ifndef QV_GRAPHICS_PARSER_H
#define QV_GRAPHICS_PARSER_H

#include <string>

namespace graphics {
class Structure;
}

// Least form of the model loader: a model of the in-memory table is served
// from there; otherwise a model is loaded when its game file can be opened
// and is not empty, and the structure is then an empty one named after the
// file. The model file
// format comes with the 3D engine.
namespace Parser {

// True when the model was loaded into the structure, which is then replaced;
// a failed load is reported and leaves the structure as it was.
bool load(const std::string& modelFile, graphics::Structure& target, int flags);

// The table of models held in memory (the tests' models), searched by file
// name before any file is opened.
void addTestModel(const std::string& modelFile, const graphics::Structure& model);
void clearTestModels();

}  // namespace Parser

#endif
