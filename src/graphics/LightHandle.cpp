/*
 * Places one light in the world and passes its state to a record obtained from LightManager.
 * Copies of a handle share that record, and each copy adds itself to the holders count. In a
 * frame, computeWorldMatrix has to run before update, which reads position, direction and room
 * from the world matrix. A keyframe helper, when set, supplies an extra transform and possibly the
 * colour; the handle refers to it without owning it, so the helper must outlive its use here.
 */
#include "graphics/LightHandle.h"

#include "graphics/AnimationBinding.h"

#include "graphics/KeyframeHelper.h"
#include "graphics/LightManager.h"
#include "graphics/WorldLink.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

#include <algorithm>

namespace {
// Set once the missing arena was reported, until an arena is seen: without
// one (console and viewer) the line would repeat for every light and frame.
bool sArenaWarned = false;
}  // namespace

LightHandle::LightHandle() {
  reset();
  LightManager::registerHandle(this);
}

LightHandle::LightHandle(const LightHandle& other) {
  reset();
  copyFrom(other);
  LightManager::registerHandle(this);
  if (mRecord != nullptr) ++mRecord->holders;
}

LightHandle& LightHandle::operator=(const LightHandle& other) {
  // Without this test reset would wipe the very fields that copyFrom is about to read.
  if (this == &other) return *this;
  // Unregistering comes first, while mRecord still names the old record; reset then clears the
  // pointer.
  LightManager::unregisterHandle(this);
  reset();
  copyFrom(other);
  LightManager::registerHandle(this);
  if (mRecord != nullptr) ++mRecord->holders;
  return *this;
}

LightHandle::~LightHandle() {
  LightManager::unregisterHandle(this);
  reset();
}

void LightHandle::reset() {
  mRoom = -1;
  mRoomForced = LightManager::getForcedRoom(mForcedRoom);
  mKeyframeHelper = nullptr;
  mRecord = nullptr;
  mLocalMatrix.setIdentity();
  mWorldMatrix.setIdentity();
  mPivot.setIdentity();
  mPivotInverse.setIdentity();
  mColor[0] = mColor[1] = mColor[2] = 0.0f;
  mColor[3] = 1.0f;
  mChunkFloat1 = mChunkFloat2 = 0.0f;
  mType = kDirectional;
  mFalloff = 0;
  mPosition = math::Position();
  mName.clear();
}

void LightHandle::copyFrom(const LightHandle& other) {
  mLocalMatrix = other.mLocalMatrix;
  mWorldMatrix = other.mWorldMatrix;
  mPivot = other.mPivot;
  mPivotInverse = other.mPivotInverse;
  mType = other.mType;
  std::copy(other.mColor, other.mColor + 4, mColor);
  mChunkFloat2 = other.mChunkFloat2;
  mChunkFloat1 = other.mChunkFloat1;
  mFalloff = other.mFalloff;
  mPosition = other.mPosition;
  mName = other.mName;
  mKeyframeHelper = other.mKeyframeHelper;
  mRoomForced = other.mRoomForced;
  mForcedRoom = other.mForcedRoom;
  mRoom = other.mRoom;
  mRecord = other.mRecord;
}

// Keeps a shift and its inverse as a pair, so in computeWorldMatrix the two cancel out when the
// keyed transform is the identity.
void LightHandle::setPivot(const math::Point& center) {
  mPivot.setIdentity();
  mPivot.translate(center);
  mPivotInverse = mPivot;
  mPivotInverse.invert();
}

// Colour channels are scaled to kMaxIntensity, alpha only to 1: a red of 51 gives 0.2 of
// kMaxIntensity.
void LightHandle::setColor(const Color& color) {
  mColor[0] = color.getRed() / 255.0f * kMaxIntensity;
  mColor[1] = color.getGreen() / 255.0f * kMaxIntensity;
  mColor[2] = color.getBlue() / 255.0f * kMaxIntensity;
  mColor[3] = color.getAlpha() / 255.0f;
}

void LightHandle::setChunkValues(float second, float first) {
  mChunkFloat2 = second;
  mChunkFloat1 = first;
}

// Type, colour, position and falloff are read at this moment, so set them first. The count of 1
// stands for this handle.
void LightHandle::createRecord() {
  const float noAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  const bool directional = mType == kDirectional;
  // A directional light passes its forward vector, the others their point. The casts give both
  // choices one type, so the reference binds to the member itself.
  const math::XyzSet& where = directional ? static_cast<const math::XyzSet&>(mPosition.forward())
                                          : static_cast<const math::XyzSet&>(mPosition.point());
  const float vector[3] = {where.x, where.y, where.z};
  mRecord = LightManager::createLight(noAmbient, mColor, vector, directional, mFalloff != 0, kAttenuation);
  mRecord->holders = 1;
}

void LightHandle::setKeyframeHelper(graphics::KeyframeHelper* helper) {
  mKeyframeHelper = helper;
  // Lets the helper's pausedUpdate go on animating the light while the game is paused.
  if (helper != nullptr) helper->setUpdateWhilePaused();
}

// Starts again from the local matrix at each call, so keyed motion never piles up. The parent
// comes last and applies to the animated light as a whole.
void LightHandle::computeWorldMatrix(const math::Matrix4& parent) {
  mWorldMatrix = mLocalMatrix;
  if (mKeyframeHelper != nullptr) {
    mWorldMatrix.multiply(mPivotInverse);
    mWorldMatrix.multiply(mKeyframeHelper->getTransform());
    mWorldMatrix.multiply(mPivot);
  }
  mWorldMatrix.multiply(parent);
}

void LightHandle::update() {
  if (mRecord == nullptr) return;
  const math::Position p(mWorldMatrix);
  mRecord->position[0] = p.point().x;
  mRecord->position[1] = p.point().y;
  mRecord->position[2] = p.point().z;
  mRecord->direction[0] = -p.up().x;
  mRecord->direction[1] = -p.up().y;
  mRecord->direction[2] = -p.up().z;
  // A forced room wins over the search and needs no world at all.
  if (mRoomForced) {
    mRoom = mForcedRoom;
    return;
  }
  graphics::WorldLink* world = graphics::WorldLink::installed();
  if (world != nullptr && world->hasArena()) {
    sArenaWarned = false;
    mRoom = world->findRoomContaining(p);
    return;
  }
  if (!sArenaWarned) {
    ErrorLog::printWarning("LightHandle::update(): Failed to get Arena.\n");
    sArenaWarned = true;
  }
  mRoom = -1;
}

// Refreshes mColor from the helper before handing it out, if the first key has a colour. The
// pointer leads into this handle, so a later call may change the values behind it.
const float* LightHandle::getColor() {
  if (mKeyframeHelper != nullptr && mKeyframeHelper->hasColorKeys()) setColor(mKeyframeHelper->getColor());
  return mColor;
}

void LightHandle::turnOff() {
  if (mRecord != nullptr) mRecord->enabled = false;
}

void LightHandle::turnOn() {
  if (mRecord != nullptr) mRecord->enabled = true;
}

void LightHandle::toggle() {
  if (mRecord != nullptr) mRecord->enabled = !mRecord->enabled;
}

bool LightHandle::playAnimation(const std::string& name) {
  return mKeyframeHelper != nullptr && mKeyframeHelper->playAnimation(name);
}

bool LightHandle::playAnimation(int index) { return mKeyframeHelper != nullptr && mKeyframeHelper->playAnimation(index); }

void LightHandle::setPlaybackMode(int mode) {
  if (mKeyframeHelper != nullptr) mKeyframeHelper->setPlaybackMode(mode);
}

bool LightHandle::animationJustFinished(const std::string& name) const {
  return mKeyframeHelper != nullptr && mKeyframeHelper->animationJustFinished(name);
}

// Builds the light's path in lower case, so "Hall" and a light named "Lamp" are bound as
// "hall/lamp".
void LightHandle::activateAnimations(const std::string& prefix) {
  if (mKeyframeHelper == nullptr) return;
  std::string full = prefix + "/" + mName;
  toLowerCase(full);
  graphics::bindNodeAnimations(*mKeyframeHelper, full);
}

void LightHandle::resetArenaWarning() { sArenaWarned = false; }
