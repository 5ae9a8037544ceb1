#ifndef QV_GRAPHICS_GLENTRYINDEX_H
#define QV_GRAPHICS_GLENTRYINDEX_H

// Every entry point of the GL table by its place in the list of GLCalls.h,
// for the wrappers the call counting and the held-draw hook put in the
// table (k_glEnable and so on, then kEntryCount).
#include "graphics/GLCalls.h"

namespace graphics {

enum GLEntryIndex {
#define QV_GL_INDEX(name) k_##name,
#define QV_GL_OPTIONAL_INDEX(name, type) k_##name,
  QV_GL_ALL(QV_GL_INDEX) QV_GL_BUFFER_OBJECTS(QV_GL_OPTIONAL_INDEX)
#undef QV_GL_INDEX
#undef QV_GL_OPTIONAL_INDEX
  kEntryCount
};

}  // namespace graphics

#endif
