#include "graphics/Group.h"

#include <algorithm>

namespace graphics {

Model* Group::findModel(const std::string& name) {
  for (Model& model : mSubModels) {
    if (model.getName() == name) return &model;
  }
  for (Group& group : mSubGroups) {
    if (Model* found = group.findModel(name)) return found;
  }
  return nullptr;
}

}  // namespace graphics

namespace graphics {

bool faceContains2D(const Model& model, const BasePoly& face, float x, float y) {
  const std::vector<math::Point>& vertices = model.getVertices();
  const int count = face.getNumIndices();
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const int a = face.getIndex(i), b = face.getIndex(j);
    if (a < 0 || b < 0 || static_cast<size_t>(a) >= vertices.size() || static_cast<size_t>(b) >= vertices.size())
      return false;  // a face naming a vertex the model lacks holds no point
    const math::Point& p = vertices[static_cast<size_t>(a)];
    const math::Point& q = vertices[static_cast<size_t>(b)];
    if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) inside = !inside;
  }
  return inside;
}

namespace {
template <class Faces>
bool anyFaceContains(const Model& model, const Faces& faces, float x, float y) {
  for (const auto& face : faces) {
    if (faceContains2D(model, face, x, y)) return true;
  }
  return false;
}
}  // namespace

bool Group::containsPoint2D(float x, float y) const {
  for (const Model& model : mSubModels) {
    if (anyFaceContains(model, model.getTriangles(), x, y) || anyFaceContains(model, model.getQuads(), x, y) ||
        anyFaceContains(model, model.getPolygons(), x, y))
      return true;
  }
  for (const Group& group : mSubGroups) {
    if (group.containsPoint2D(x, y)) return true;
  }
  return false;
}

bool Group::computeBounds(math::Point& min, math::Point& max) const {
  bool any = false;
  for (const Model& model : mSubModels) {
    for (const math::Point& p : model.getVertices()) {
      if (!any) {
        min = max = p;
        any = true;
        continue;
      }
      min = math::Point(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
      max = math::Point(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
  }
  for (const Group& group : mSubGroups) {
    math::Point low, high;
    if (!group.computeBounds(low, high)) continue;
    if (!any) {
      min = low;
      max = high;
      any = true;
      continue;
    }
    min = math::Point(std::min(min.x, low.x), std::min(min.y, low.y), std::min(min.z, low.z));
    max = math::Point(std::max(max.x, high.x), std::max(max.y, high.y), std::max(max.z, high.z));
  }
  return any;
}

bool Group::findSpecial(const std::string& name, Model& out, bool insideSpecial) const {
  const bool inside = insideSpecial || mName == "special";
  if (inside) {
    for (const Model& model : mSubModels) {
      if (model.getName() == name) {
        out = model;
        return true;
      }
    }
  }
  for (const Group& group : mSubGroups) {
    if (group.findSpecial(name, out, inside)) return true;
  }
  return false;
}

void Group::renewAnimationStates() {
  for (Model& model : mSubModels) model.renewAnimationState();
  for (Group& group : mSubGroups) group.renewAnimationStates();
}

void Group::resetFromParent(bool resetKeyframes) {
  ++mResets;
  mLastResetKeyframes = resetKeyframes;
}

}  // namespace graphics
