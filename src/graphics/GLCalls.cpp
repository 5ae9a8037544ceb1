#include "graphics/GLCalls.h"

namespace graphics {

GLCalls& glCalls() {
  static GLCalls calls;
  return calls;
}

}  // namespace graphics
