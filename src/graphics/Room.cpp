/*
 * Splits a structure into the part that is drawn and the parts that are only tested or written
 * out. The first constructor copies the structure, then takes the shadow and boundary geometry out
 * of the copy. isInShadow() tests against the shadow, and writeBoundary() hands the boundary's
 * faces to the GLUT file outputter.
 */
#include "graphics/Room.h"

#include "util/ErrorLog.h"
#include "util/GLUTFileOutputter.h"

#include <algorithm>

namespace {

// The room without walls of its own.
const char kOpenRoom[] = "CA";

template <class Node>
typename std::vector<Node>::iterator findNamed(std::vector<Node>& nodes, const std::string& name) {
  return std::find_if(nodes.begin(), nodes.end(), [&name](const Node& node) { return node.getName() == name; });
}

// Faces go out with the vertex array and count of their own model. The recursion at the end covers
// nested groups at any depth.
void writeFaces(const graphics::Group& group) {
  for (const graphics::Model& model : group.getSubModels()) {
    const math::Point* vertices = model.getVertices().data();
    const size_t count = model.getVertices().size();
    for (const graphics::TriStruct& face : model.getTriangles()) {
      GLUTFileOutputter::getInstance()->outputCollisionPoly(face, vertices, count);
    }
    for (const graphics::QuadStruct& face : model.getQuads()) {
      GLUTFileOutputter::getInstance()->outputCollisionPoly(face, vertices, count);
    }
    for (const graphics::PolyStruct& face : model.getPolys()) {
      GLUTFileOutputter::getInstance()->outputCollisionPoly(face, vertices, count);
    }
  }
  for (const graphics::Group& sub : group.getSubGroups()) writeFaces(sub);
}

void tabs(int count) {
  for (int i = 0; i < count; ++i) ErrorLog::printInfo("\t");
}

}  // namespace

Room::Room(const graphics::Structure& structure) {
  graphics::Structure::operator=(structure);
  stripNamedGroup(mShadow, kShadowName);
  stripNamedGroup(mBoundary, kBoundaryName);
}

// Takes the shadow ready made and strips nothing, so a shadow or boundary group inside the
// structure stays there.
Room::Room(const graphics::Structure& structure, const graphics::Group& shadow, const std::vector<int>& portalHandles)
    : graphics::Structure(structure), mShadow(shadow), mPortalHandles(portalHandles) {}

bool Room::stripNamedGroup(graphics::Group& out, const std::string& name) {
  std::vector<graphics::Group>& groups = getTopGroup().getSubGroups();
  auto group = findNamed(groups, name);
  if (group != groups.end()) {
    // The copy must come before erase(), which destroys the element and invalidates the iterator.
    out = *group;
    groups.erase(group);
    return true;
  }
  // Without a group of that name, a model of that name will do, and it is wrapped as a submodel of
  // out. Both searches see direct children of the top group only and take the first match.
  std::vector<graphics::Model>& models = getTopGroup().getSubModels();
  auto model = findNamed(models, name);
  if (model != models.end()) {
    out.getSubModels().push_back(*model);
    models.erase(model);
    return true;
  }
  // The room "CA" may lack a boundary without an error, but a missing shadow is reported even
  // there.
  if (!(getName() == kOpenRoom && name == kBoundaryName)) {
    ErrorLog::printError("Room::stripNamedGroup(): Found no polys named '%s' in the room named '%s'.\n", name.c_str(),
                         getName().c_str());
  }
  return false;
}

int Room::getPortalHandle(int index) const {
  if (index < 0 || index >= getNumPortals()) {
    ErrorLog::printError("Room::getPortalHandle: index %d was out of bounds.\n", index);
    return kNoPortal;
  }
  return mPortalHandles[static_cast<size_t>(index)];
}

bool Room::isInShadow(const math::Point& point) const { return mShadow.containsPoint2D(point.x, point.y); }

void Room::draw(const math::Position&) {
  if (mVisible) graphics::Structure::draw();
}

void Room::writeBoundary() const { writeFaces(mBoundary); }

void Room::print(int indent) const {
  tabs(indent);
  // The floor polygon count is the number of models directly in mShadow, not the number of their
  // faces.
  ErrorLog::printInfo("Room: Name: '%s', Contains %d portals and %d floor polygons.\n", getName().c_str(),
                      getNumPortals(), static_cast<int>(mShadow.getSubModels().size()));
  tabs(indent);
  ErrorLog::printInfo("Room (cont'd): Portal handles and geometric structure of room follow:\n");
  tabs(indent + 1);
  for (int handle : mPortalHandles) ErrorLog::printInfo("%d, ", handle);
  ErrorLog::printInfo("\n");
  graphics::Structure::print(indent + 1);
}
