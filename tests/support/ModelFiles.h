#ifndef QV_TESTS_SUPPORT_MODELFILES_H
#define QV_TESTS_SUPPORT_MODELFILES_H

#include <string>

namespace qvtest {

// The bytes of a small model file the model reader accepts: one group
// named as given holding a square with the texture, made by the model
// writer; without a texture the group is empty.
std::string modelFileBytes(const std::string& groupName = "model", const std::string& texture = "white.tga");

}  // namespace qvtest

#endif
