/*
 * Runs a tree of groups, each with models, lights and further groups, by handing each task down to
 * the children and joining their answers. Bounds go upward: computeBounds fits the local boxes
 * from the models below. Placement goes downward: updateMatrix composes a group's matrix and
 * passes it to its children, and updateBox then builds the placed boxes from it, so it has to run
 * after updateMatrix and after the bounds are computed. Where something below is keyframed, the
 * placed box is fitted round the children's boxes instead of being moved as a whole.
 */
#include "graphics/Group.h"

#include "graphics/AnimationBinding.h"
#include "graphics/BoxFitting.h"
#include "graphics/DebugDrawing.h"
#include "graphics/EngineHost.h"
#include "graphics/GLCalls.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/LightManager.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

namespace graphics {

namespace {

const char kSource[] = "Group";
const char kSpecialGroup[] = "special";
// Starting value for searches of a minimum and maximum, so coordinates must stay within a million
// of the origin. A search that met no point ends with its minimum above its maximum.
constexpr float kFar = 1000000.0f;
constexpr float kMinimizeStep = 0.1f;
constexpr float kFlatLineWidth = 5.0f;
const Color kNonFlatBoxColor(0, 0, 255);
const Color kFlatBoxColor(255, 255, 0);

// The names of a path, or null after reporting an empty one.
bool splitPath(const std::string& path, std::vector<std::string>& names) {
  tokenize(path, "/", names, 0);
  if (names.empty()) {
    ErrorLog::suspend(kSource, __LINE__, "names.size() > 0");
    return false;
  }
  return true;
}

// The group named by all names but the last (this group for one name).
Group* ownerOf(Group& group, const std::vector<std::string>& names) {
  if (names.size() == 1) return &group;
  // For "a/b/c" the head is "a/b", looked up from this group. The result is null when a group on
  // the way is not there.
  const std::vector<std::string> head(names.begin(), names.end() - 1);
  return group.findGroupByPath(joinStrings(head, '/'));
}

void reportGLErrors(int line) { checkGLErrors(kSource, line); }

// The first item of exactly that name, or null.
template <class Item>
Item* namedIn(std::vector<Item>& items, const std::string& name) {
  for (Item& item : items) {
    if (item.getName() == name) return &item;
  }
  return nullptr;
}

}  // namespace

Group::Group(const std::string& name) : mName(name) {
  // Gives a group without geometry a box two units wide, as computeBounds leaves the local box
  // alone when it finds no vertex.
  for (float& half : mLocalBox.halfExtent) half = 1.0f;
  mLocalBox.radius = mLocalBox.computeRadius();
}

void Group::updateMatrix(const math::Matrix4& parent) {
  // Must come first: models, groups and lights below are all placed from mMatrix.
  composeMatrix(parent);
  for (Model& model : mSubModels) model.updateMatrix(mMatrix);
  for (Group& group : mSubGroups) group.updateMatrix(mMatrix);
  for (LightHandle& light : mLights) light.computeWorldMatrix(mMatrix);
  stampMatrix(false);
  // The box has not been fitted to the new matrix yet, hence true here; each path through
  // updateBox ends with stampBox(false).
  stampBox(true);
}

void Group::updateBox(bool minimize) {
  // Children come before the group because the fits below read their boxes. Models are passed
  // false even when a minimised box is asked for; the flag goes on to the groups only.
  for (Model& model : mSubModels) model.updateBox(false);
  for (Group& group : mSubGroups) group.updateBox(minimize);
  // Keyframed parts move against each other, so the local box may no longer enclose them once it
  // is transformed. The children's current boxes do.
  if (hierarchyKeyframed()) {
    if (minimize)
      fitMinimizedBoxToChildren(kMinimizeStep);
    else
      fitBoxToChildren();
    return;
  }
  // The box is transformed in place, so it starts from a fresh copy each time. Otherwise every
  // call would add the matrix once more.
  mBox = mLocalBox;
  mMatrix.transformBox(mBox);
  stampBox(false);
}

template <class Visit>
void Group::forEachChildBox(Visit visit, bool local) const {
  for (const Model& model : mSubModels) visit(local ? model.getLocalBox() : model.getBox());
  for (const Group& group : mSubGroups) visit(local ? group.getLocalBox() : group.getBox());
}

void Group::fitBoxToChildren() {
  math::Point min(kFar, kFar, kFar), max(-kFar, -kFar, -kFar);
  forEachChildBox(
      [&](const math::Box& box) {
        math::Point low, high;
        boxExtent(box, low, high);
        extendBounds(low, high, min, max);
      },
      false);
  // An earlier update may have left the box turned, so the axes are set again. The half extents go
  // with them by index: x with forward, y with left, z with up.
  mBox.axis[0] = math::Vector::FORWARD;
  mBox.axis[1] = math::Vector::LEFT;
  mBox.axis[2] = math::Vector::UP;
  // Example: children spanning x from 2 to 6 and from 4 to 10 give 2 and 10, so the centre is at 6
  // and the half extent is 4.
  mBox.center = math::Point((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
  mBox.halfExtent[0] = (max.x - min.x) * 0.5f;
  mBox.halfExtent[1] = (max.y - min.y) * 0.5f;
  mBox.halfExtent[2] = (max.z - min.z) * 0.5f;
  mBox.radius = mBox.computeRadius();
  stampBox(false);
}

namespace {
// The eight corners of every box the visitor is shown.
struct CornerCollector {
  // A reference, because the visitor is passed by value: the copy still fills the caller's vector.
  std::vector<math::Point>& corners;
  void operator()(const math::Box& box) const {
    math::Point corner;
    for (int flags = 0; flags < math::Box::kCornerCount; ++flags) corners.push_back(box.getCorner(flags, corner));
  }
};
}  // namespace

void Group::fitMinimizedBoxToChildren(float step) {
  std::vector<math::Point> corners;
  // Each child adds eight corners, so three children give 24 points. The fit encloses the
  // children's boxes, not their vertices, and can be no tighter than those allow.
  forEachChildBox(CornerCollector{corners}, false);
  minimizeBox(corners.data(), corners.size(), mBox, step, kSource);
  stampBox(false);
}

void Group::minimizeLocalBox(float step) {
  std::vector<math::Point> corners;
  // Local boxes are taken as they are, without any child matrix, so the children's geometry has to
  // be given in this group's coordinates.
  forEachChildBox(CornerCollector{corners}, true);
  minimizeBox(corners.data(), corners.size(), mLocalBox, step, kSource);
}

void Group::computeBounds(bool minimize, math::Point& min, math::Point& max) {
  if (mSubModels.empty() && mSubGroups.empty()) return;
  // The group searches with its own pair. The caller's min and max may already hold the extents of
  // siblings, which would make this box too large.
  math::Point localMin(kFar, kFar, kFar), localMax(-kFar, -kFar, -kFar);
  for (Model& model : mSubModels) model.computeBounds(minimize, localMin, localMax);
  for (Group& group : mSubGroups) group.computeBounds(minimize, localMin, localMax);
  if (minimize) {
    // Works from the children's local boxes, which the two loops above have just brought up to
    // date. The caller's min and max are not extended on this path; a parent group that minimises
    // does not read them either.
    minimizeLocalBox(kMinimizeStep);
    return;
  }
  if (localMin.x > localMax.x) return;  // no vertex below: the box stays as it was
  mLocalBox.center =
      math::Point((localMin.x + localMax.x) * 0.5f, (localMin.y + localMax.y) * 0.5f, (localMin.z + localMax.z) * 0.5f);
  mLocalBox.halfExtent[0] = (localMax.x - localMin.x) * 0.5f;
  mLocalBox.halfExtent[1] = (localMax.y - localMin.y) * 0.5f;
  mLocalBox.halfExtent[2] = (localMax.z - localMin.z) * 0.5f;
  mLocalBox.radius = mLocalBox.computeRadius();
  extendBounds(localMin, localMax, min, max);
}

void Group::updateBounds() {
  // The total is thrown away; the call is made for the local boxes it sets on the way.
  math::Point min(kFar, kFar, kFar), max(-kFar, -kFar, -kFar);
  computeBounds(false, min, max);
}

void Group::setModelsVisible(bool visible) {
  // Reaches this group's own models and not those of its subgroups.
  for (Model& model : mSubModels) model.setVisible(visible);
}

bool Group::checkNonFlat() {
  bool nonFlat = false;
  // The call stands before the || so that every child is asked. The other way round, the first
  // true would skip the later ones, and skipped groups would keep an old mNonFlat.
  for (Model& model : mSubModels) nonFlat = model.checkNonFlat() || nonFlat;
  for (Group& group : mSubGroups) nonFlat = group.checkNonFlat() || nonFlat;
  mNonFlat = nonFlat;
  return mNonFlat;
}

Model* Group::findModel(const std::string& name) {
  // Own models win over those in subgroups, and the search then goes depth first, so of several
  // models with one name the first on that way is returned.
  if (Model* own = namedIn(mSubModels, name)) return own;
  for (Group& group : mSubGroups) {
    if (Model* found = group.findModel(name)) return found;
  }
  return nullptr;
}

Group* Group::findGroup(const std::string& name) {
  if (mName == name) return this;
  for (Group& group : mSubGroups) {
    if (Group* found = group.findGroup(name)) return found;
  }
  return nullptr;
}

Group* Group::findGroupByPath(const std::string& path) {
  std::vector<std::string> names;
  if (!splitPath(path, names)) return nullptr;
  for (Group& group : mSubGroups) {
    // The path is relative: its first name is that of a subgroup, not of this group.
    if (group.getName() != names.front()) continue;
    if (names.size() == 1) return &group;
    // The first subgroup of that name settles the search. If the rest of the path is not below it,
    // a later one with the same name is not tried.
    return group.findGroupByPath(joinStrings(std::vector<std::string>(names.begin() + 1, names.end()), '/'));
  }
  return nullptr;
}

Group* Group::ownerOfPath(const std::string& path, std::string& last) {
  std::vector<std::string> names;
  if (!splitPath(path, names)) return nullptr;
  last = names.back();
  return ownerOf(*this, names);
}

Model* Group::findModelByPath(const std::string& path) {
  std::string name;
  Group* owner = ownerOfPath(path, name);
  return owner != nullptr ? namedIn(owner->mSubModels, name) : nullptr;
}

LightHandle* Group::findLightByPath(const std::string& path) {
  std::string name;
  Group* owner = ownerOfPath(path, name);
  return owner != nullptr ? namedIn(owner->mLights, name) : nullptr;
}

bool Group::containsPoint2D(float x, float y) const {
  for (const Model& model : mSubModels) {
    if (model.containsPoint2D(x, y)) return true;
  }
  for (const Group& group : mSubGroups) {
    if (group.containsPoint2D(x, y)) return true;
  }
  return false;
}

bool Group::containsPoint2D(const std::string& modelName, float x, float y) const {
  for (const Model& model : mSubModels) {
    if (model.getName() == modelName && model.containsPoint2D(x, y)) return true;
  }
  for (const Group& group : mSubGroups) {
    if (group.containsPoint2D(modelName, x, y)) return true;
  }
  return false;
}

bool Group::collideWith(Footprint& footprint) const {
  bool any = false;
  // As in checkNonFlat, the call comes first, so every child meets the footprint even after a hit.
  for (const Model& model : mSubModels) any = model.collideWith(footprint) || any;
  for (const Group& group : mSubGroups) any = group.collideWith(footprint) || any;
  return any;
}

bool Group::findSpecialPoint(const std::string& name, math::Box& out, bool insideSpecial) const {
  // Once a group named "special" is passed, everything below it counts as inside. Looking for
  // "door", a model of that name is found in "special" or deeper, while one elsewhere is passed
  // over. The special group can itself be the match. If nothing matches, out keeps its value.
  const bool inside = insideSpecial || mName == kSpecialGroup;
  if (inside) {
    if (mName == name) {
      out = getBox();
      return true;
    }
    for (const Model& model : mSubModels) {
      if (model.getName() == name) {
        out = model.getBox();
        return true;
      }
    }
  }
  for (const Group& group : mSubGroups) {
    if (group.findSpecialPoint(name, out, inside)) return true;
  }
  return false;
}

bool Group::hierarchyKeyframed() {
  // The answer is kept after the first walk, so later calls, such as the one in each updateBox,
  // cost no search.
  switch (mHierarchyKeyframed) {
    case kKeyframed:
      return true;
    case kNotKeyframed:
      return false;
    case kUnknown:
      break;
    default:
      ErrorLog::suspend(kSource, __LINE__, "0 == \"Group::hierarchyKeyframed has an impossible value!\"");
      return false;
  }
  bool keyframed = hasKeyframes();
  // The loops stop at the first keyframed child. Subgroups not reached stay unknown until they are
  // asked themselves.
  for (size_t i = 0; !keyframed && i < mSubModels.size(); ++i) keyframed = mSubModels[i].hasKeyframes();
  for (size_t i = 0; !keyframed && i < mSubGroups.size(); ++i) keyframed = mSubGroups[i].hierarchyKeyframed();
  mHierarchyKeyframed = keyframed ? kKeyframed : kNotKeyframed;
  return keyframed;
}

template <class Key>
bool Group::playEverywhere(const Key& key) {
  // Serves names and indexes alike. Each child is called before the || so that all nodes having
  // the animation start it together; the result tells whether at least one did.
  bool any = mKeyframes != nullptr && mKeyframes->playAnimation(key);
  for (Model& model : mSubModels) any = model.playAnimation(key) || any;
  for (Group& group : mSubGroups) any = group.playEverywhere(key) || any;
  for (LightHandle& light : mLights) any = light.playAnimation(key) || any;
  return any;
}

bool Group::playAnimation(const std::string& name) { return playEverywhere(name); }

bool Group::playAnimation(int index) { return playEverywhere(index); }

void Group::setPlaybackMode(int mode) {
  if (mKeyframes != nullptr) mKeyframes->setPlaybackMode(mode);
  for (Model& model : mSubModels) model.setPlaybackMode(mode);
  for (Group& group : mSubGroups) group.setPlaybackMode(mode);
  for (LightHandle& light : mLights) light.setPlaybackMode(mode);
}

bool Group::animationJustFinished(const std::string& name) const {
  // One node that has just finished is enough, so the search ends at the first.
  if (mKeyframes != nullptr && mKeyframes->animationJustFinished(name)) return true;
  for (const Model& model : mSubModels) {
    if (model.animationJustFinished(name)) return true;
  }
  for (const Group& group : mSubGroups) {
    if (group.animationJustFinished(name)) return true;
  }
  for (const LightHandle& light : mLights) {
    if (light.animationJustFinished(name)) return true;
  }
  return false;
}

bool Group::setSubModelRotation(const std::string& name, float degrees, const math::Vector& axis) {
  bool any = false;
  // Letter case is ignored here, unlike in findGroup. A group that matches but has no keyframes
  // does not count, and the search goes on below a match, so all groups of that name turn.
  if (mKeyframes != nullptr && compareStringsNoCase(mName, name) == 0) {
    mKeyframes->setSpin(degrees, axis);
    any = true;
  }
  for (Group& group : mSubGroups) any = group.setSubModelRotation(name, degrees, axis) || any;
  return any;
}

void Group::clearSubModelRotation(const std::string& name) {
  if (mKeyframes != nullptr) mKeyframes->clearSpin();
  for (Group& group : mSubGroups) group.clearSubModelRotation(name);
}

void Group::setUpdateWhilePaused() {
  if (mKeyframes != nullptr) mKeyframes->setUpdateWhilePaused();
  for (Model& model : mSubModels) model.setUpdateWhilePaused();
  for (Group& group : mSubGroups) group.setUpdateWhilePaused();
}

void Group::setAlpha(float alpha) {
  for (Model& model : mSubModels) model.setAlpha(alpha);
  for (Group& group : mSubGroups) group.setAlpha(alpha);
}

void Group::scale(float x, float y, float z) {
  // The group's own boxes are not refitted here; they follow after updateBounds and updateBox.
  for (Model& model : mSubModels) model.scale(x, y, z);
  for (Group& group : mSubGroups) group.scale(x, y, z);
}

void Group::prepareGeometry() {
  for (Model& model : mSubModels) model.computeVertexNormals();
  for (Group& group : mSubGroups) group.prepareGeometry();
}

void Group::activateAnimations(const std::string& parentPath) {
  std::string path = parentPath + "/" + mName;
  // Animations are bound by lower-case path. With an empty parent path, group "Arm" becomes
  // "/arm", and its subgroup "Hand" becomes "/arm/hand".
  toLowerCase(path);
  if (mKeyframes != nullptr) bindNodeAnimations(*mKeyframes, path);
  for (Group& group : mSubGroups) group.activateAnimations(path);
  for (Model& model : mSubModels) model.activateAnimations(path);
  for (LightHandle& light : mLights) light.activateAnimations(path);
}

void Group::drawChildren() {
  for (Model& model : mSubModels) {
    model.draw();
    // A keyframed child has a transform of its own, so the lights are prepared again for this
    // group's matrix before the next sibling is drawn.
    if (model.hasKeyframes()) LightManager::prepareLightsForModel(mMatrix);
  }
  for (Group& group : mSubGroups) {
    group.draw();
    if (group.hasKeyframes()) LightManager::prepareLightsForModel(mMatrix);
  }
}

void Group::draw() {
  // A hidden group hides everything below it, whatever the children's own setting.
  if (!mVisible) return;
  const bool pushed = pushTransform(false);
  drawChildren();
  // Popped only if pushTransform pushed, or the matrix stack would run out of step for what is
  // drawn next.
  if (pushed) glCalls().glPopMatrix();
}

void Group::drawDebug() const {
  const GLCalls& gl = glCalls();
  // The colour shows the result of the last checkNonFlat, which has to run beforehand.
  if (mNonFlat) {
    drawBoundingBox(mBox, kNonFlatBoxColor);
    reportGLErrors(__LINE__);
  } else {
    gl.glLineWidth(kFlatLineWidth);
    drawBoundingBox(mBox, kFlatBoxColor);
    // Back to GL's default width, so that the thick line does not carry over to the children's
    // boxes.
    gl.glLineWidth(1.0f);
  }
  for (const Model& model : mSubModels) {
    model.drawDebug();
    reportGLErrors(__LINE__);
  }
  for (const Group& group : mSubGroups) {
    group.drawDebug();
    reportGLErrors(__LINE__);
  }
}

void Group::printChildren(int indent) const {
  for (const Model& model : mSubModels) model.printInfo(indent + 1);
  for (const Group& group : mSubGroups) group.print(indent + 1);
}

void Group::print(int indent) const {
  for (int i = 0; i < indent; ++i) ErrorLog::printInfo("\t");
  // The sizes are cast because %d takes an int, and a size_t passed through variable arguments
  // would be read wrongly where it is wider.
  ErrorLog::printInfo("Group: Name: '%s', SubModels: %d, SubGroups: %d\n", mName.c_str(),
                      static_cast<int>(mSubModels.size()), static_cast<int>(mSubGroups.size()));
  printChildren(indent);
}

}  // namespace graphics
