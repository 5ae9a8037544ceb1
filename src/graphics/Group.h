#ifndef QV_GRAPHICS_GROUP_H
#define QV_GRAPHICS_GROUP_H

#include "graphics/Model.h"

#include <string>
#include <vector>

namespace graphics {

// Least form of a node of a loaded model: a name, the meshes of the node
// and its sub-groups.
class Group {
public:
  Group() = default;
  explicit Group(const std::string& name) : mName(name) {}

  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }
  std::vector<Group>& getSubGroups() { return mSubGroups; }
  const std::vector<Group>& getSubGroups() const { return mSubGroups; }
  std::vector<Model>& getSubModels() { return mSubModels; }
  const std::vector<Model>& getSubModels() const { return mSubModels; }

  // The first model of that name at or below this group, or null.
  Model* findModel(const std::string& name);

private:
  std::string mName;
  std::vector<Group> mSubGroups;
  std::vector<Model> mSubModels;
};

}  // namespace graphics

#endif
