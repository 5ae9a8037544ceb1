#ifndef QV_TESTS_GRAPHICS_ENGINEFLAGS_H
#define QV_TESTS_GRAPHICS_ENGINEFLAGS_H

#include "util/NamedValueTable.h"

// The shell's debug flags the engine reads, entered as start-up leaves
// them (no GL context, translucent drawing on) while the object lives.
struct EngineFlags {
  EngineFlags() {
    namedFlags().set("haveOpenGLContext", false);
    namedFlags().set("drawAlphaGeometry", true);
  }
  ~EngineFlags() {
    namedFlags().set("haveOpenGLContext", false);
    namedFlags().set("drawAlphaGeometry", true);
  }
  EngineFlags(const EngineFlags&) = delete;
  EngineFlags& operator=(const EngineFlags&) = delete;
};

#endif
