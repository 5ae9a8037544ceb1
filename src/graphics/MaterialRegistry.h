#ifndef QV_GRAPHICS_MATERIALREGISTRY_H
#define QV_GRAPHICS_MATERIALREGISTRY_H

#include "graphics/Material.h"

#include <memory>
#include <vector>

// The one list of materials that meshes share. An index is a place in the
// list, handed out in order and never reused; materials stay until exit,
// so meshes keep plain pointers to them.
namespace MaterialRegistry {

// The index of the first registered material equal to this one, or of a
// new copy of it.
int addMaterial(const Material& material);
// The material at the index; null outside the list.
Material* getMaterial(int index);
const std::vector<std::unique_ptr<Material>>& getMaterialList();

}  // namespace MaterialRegistry

#endif
