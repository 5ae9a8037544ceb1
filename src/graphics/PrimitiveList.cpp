/*
 * Owns heap copies of primitives and passes the list's calls on to them in the order they were
 * added, which is also the order of drawing. Primitives come in as clones and are deleted by
 * remove, clear and the destructor, so a pointer from find or a reference from at is good only
 * until its primitive is removed or the list is cleared or assigned to.
 */
#include "graphics/PrimitiveList.h"

#include "graphics/GLCalls.h"
#include "util/Matrix4.h"

PrimitiveList::PrimitiveList(const PrimitiveList& other) { *this = other; }

PrimitiveList& PrimitiveList::operator=(const PrimitiveList& other) {
  if (this == &other) return *this;
  // The clones are made before clear, so this list keeps its old primitives until the new set is
  // complete. mBox is not copied; computeBox rebuilds it from nothing.
  std::vector<VisiblePrimitive*> copies;
  copies.reserve(other.mPrimitives.size());
  for (const VisiblePrimitive* primitive : other.mPrimitives) copies.push_back(primitive->clone());
  clear();
  mPrimitives.swap(copies);
  return *this;
}

PrimitiveList::~PrimitiveList() { clear(); }

int PrimitiveList::add(const VisiblePrimitive& primitive) {
  mPrimitives.push_back(primitive.clone());
  // The ID is read from the stored clone, so it is the one that find and remove will compare with.
  return mPrimitives.back()->getID();
}

VisiblePrimitive* PrimitiveList::find(int id) const {
  // The search runs from the back while remove runs from the front: with two primitives of ID 5,
  // remove(5) deletes the older and find(5) goes on giving the newer.
  for (auto it = mPrimitives.rbegin(); it != mPrimitives.rend(); ++it) {
    if ((*it)->getID() == id) return *it;
  }
  return nullptr;
}

bool PrimitiveList::remove(int id) {
  for (auto it = mPrimitives.begin(); it != mPrimitives.end(); ++it) {
    if ((*it)->getID() == id) {
      delete *it;
      // Erasing only drops the pointer, hence the delete before it. The erase also invalidates the
      // iterator, so the loop must end here.
      mPrimitives.erase(it);
      return true;
    }
  }
  return false;
}

void PrimitiveList::clear() {
  for (VisiblePrimitive* primitive : mPrimitives) delete primitive;
  mPrimitives.clear();
}

void PrimitiveList::drawPass(Pass pass) {
  graphics::GLCalls& gl = graphics::glCalls();
  for (VisiblePrimitive* primitive : mPrimitives) {
    if (pass == Pass::kOpaque && !primitive->isOpaque()) continue;
    if (pass == Pass::kAlpha && primitive->isOpaque()) continue;
    // The push and pop keep one primitive's matrix changes from reaching the next.
    gl.glPushMatrix();
    primitive->draw();
    gl.glPopMatrix();
  }
}

void PrimitiveList::drawAll() { drawPass(Pass::kAll); }
void PrimitiveList::drawOpaque() { drawPass(Pass::kOpaque); }

void PrimitiveList::drawDebug() {
  graphics::GLCalls& gl = graphics::glCalls();
  for (VisiblePrimitive* primitive : mPrimitives) {
    gl.glPushMatrix();
    primitive->drawDebug();
    gl.glPopMatrix();
  }
}

void PrimitiveList::drawTranslucent() {
  drawPass(Pass::kAlpha);
  graphics::checkGLErrors("PrimitiveList::drawTranslucent");
}

math::Box PrimitiveList::getBox(const math::Position& object) const {
  if (mPrimitives.empty()) {
    math::Box none;
    none.center = object.point();
    return none;
  }
  math::Box box = mPrimitives.front()->getBox(object);
  for (size_t i = 1; i < mPrimitives.size(); ++i) box.merge(mPrimitives[i]->getBox(object));
  return box;
}

const math::Box& PrimitiveList::computeBox(const math::Position& owner) {
  mBox.center = math::Point(0.0f, 0.0f, 0.0f);
  mBox.halfExtent[0] = mBox.halfExtent[1] = mBox.halfExtent[2] = 0.0f;
  mBox.radius = 0.0f;
  bool first = true;
  for (VisiblePrimitive* primitive : mPrimitives) {
    const math::Matrix4 place(primitive->computeWorldPosition(owner));
    math::Box box = primitive->getLocalBox();
    place.transformBox(box);
    // The first box replaces the zero box set above instead of merging with it, so the origin
    // takes no part in the result unless a primitive reaches it.
    if (first) {
      mBox = box;
      first = false;
    } else {
      mBox.merge(box);
    }
  }
  return mBox;
}

void PrimitiveList::updateBoxes() {
  for (VisiblePrimitive* primitive : mPrimitives) primitive->updateBox();
}

void PrimitiveList::placeAt(const math::Position& object) {
  for (VisiblePrimitive* primitive : mPrimitives) primitive->placeAt(object);
}

void PrimitiveList::update(float seconds) {
  for (VisiblePrimitive* primitive : mPrimitives) primitive->update(seconds);
}

void PrimitiveList::setPlaybackMode(int mode) {
  for (VisiblePrimitive* primitive : mPrimitives) primitive->setPlaybackMode(mode);
}

bool PrimitiveList::playAnimation(const std::string& name) {
  bool any = false;
  // The call stands to the left of || so that it runs for each primitive; the other way round, the
  // first success would keep the later ones from being asked to play.
  for (VisiblePrimitive* primitive : mPrimitives) any = primitive->playAnimation(name) || any;
  return any;
}

bool PrimitiveList::playAnimationByIndex(int index) {
  bool any = false;
  for (VisiblePrimitive* primitive : mPrimitives) any = primitive->playAnimationByIndex(index) || any;
  return any;
}

bool PrimitiveList::animationJustFinished(const std::string& name) const {
  bool any = false;
  for (VisiblePrimitive* primitive : mPrimitives) any = primitive->animationJustFinished(name) || any;
  return any;
}

bool PrimitiveList::setSubModelRotation(const std::string& subModel, float angle, const math::Vector& axis) {
  bool any = false;
  for (VisiblePrimitive* primitive : mPrimitives) any = primitive->setSubModelRotation(subModel, angle, axis) || any;
  return any;
}

bool PrimitiveList::clearSubModelRotation(const std::string& subModel) {
  bool last = false;
  for (VisiblePrimitive* primitive : mPrimitives) last = primitive->clearSubModelRotation(subModel);
  return last;
}
