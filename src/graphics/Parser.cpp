#include "graphics/Parser.h"

#include "assets/PackedFile.h"
#include "graphics/Structure.h"
#include "graphics/TextureManager.h"
#include "util/ErrorLog.h"

namespace Parser {

bool load(const std::string& modelFile, graphics::Structure& target, int) {
  PackedFile file;
  if (modelFile.empty() || !file.open(modelFile) || file.size() <= 0) {
    ErrorLog::printError("Parser::load(): couldn't load model %s\n", modelFile.c_str());
    return false;
  }
  graphics::Structure loaded;
  loaded.setModelName(modelFile);
  loaded.setWrap(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S),
                 TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_T));
  target = loaded;
  return true;
}

}  // namespace Parser
