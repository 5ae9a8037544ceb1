#ifndef QV_TESTS_GRAPHICS_ROOMFILEFIXTURES_H
#define QV_TESTS_GRAPHICS_ROOMFILEFIXTURES_H

#include "RoomFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace roomfiles {

// The structure of a room source as the reader leaves it.
inline graphics::Structure loaded(const std::string& source) {
  graphics::Structure structure;
  std::string error;
  EXPECT_TRUE(load(source, structure, error)) << error;
  return structure;
}

inline graphics::Model portal(const std::string& source) {
  graphics::Model shape;
  std::string error;
  EXPECT_TRUE(loadPortalShape(source, shape, error)) << error;
  return shape;
}

}  // namespace roomfiles

#endif
