/*
 * Registers materials in a shared list: adding scans for an equal entry and clones the material
 * only when none is found, so equal ones share an index.
 */
#include "graphics/MaterialRegistry.h"

namespace MaterialRegistry {

namespace {
std::vector<std::unique_ptr<Material>>& materials() {
  static std::vector<std::unique_ptr<Material>> list;
  return list;
}
}  // namespace

int addMaterial(const Material& material) {
  std::vector<std::unique_ptr<Material>>& list = materials();
  for (size_t i = 0; i < list.size(); ++i) {
    if (*list[i] == material) return static_cast<int>(i);
  }
  // Growing the vector moves only its pointers, so addresses given out by getMaterial stay valid.
  list.emplace_back(material.clone());
  return static_cast<int>(list.size() - 1);
}

Material* getMaterial(int index) {
  std::vector<std::unique_ptr<Material>>& list = materials();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

const std::vector<std::unique_ptr<Material>>& getMaterialList() { return materials(); }

}  // namespace MaterialRegistry
