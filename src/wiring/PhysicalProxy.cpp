/*
 * Builds a physical component from a document entry and its class's prototype, and writes it back.
 * Facing and height belong to the single component and come from the entry; footprint, weight and
 * model are written too, but loading takes them from the prototype instead.
 */
#include "wiring/PhysicalProxy.h"

#include "util/ErrorLog.h"
#include "wiring/ComponentCatalog.h"
#include "wiring/InvalidComponent.h"
#include "wiring/Obsolete.h"
#include "wiring/WiringKeys.h"

PhysicalProxy::PhysicalProxy(const Kintrovash::List& entry, Obsolete& obsolete) : ComponentProxy(entry, obsolete) {
  std::string facing;
  entry.getString(WiringKeys::kFacing, facing);
  // Grids, panel and generated code meet only the four letters.
  if (!facing.empty() && isFacing(facing[0])) {
    mFacing = facing[0];
  } else {
    // An entry without a facing also lands here, with an empty text in the warning.
    ErrorLog::printWarning("PhysicalProxy: component %s has no facing %s, using n\n", getName().c_str(),
                           facing.c_str());
    mFacing = 'n';
  }
  entry.getFloat(WiringKeys::kHeight, mHeight);
  const PhysicalProxy* prototype = ComponentCatalog::lookupPhysicalProxy(getClassName());
  if (prototype == nullptr) {
    // The report must precede the throw: Obsolete needs the record to drop this component's wires
    // later.
    obsolete.reportMissingComponent(getClassName());
    throw InvalidComponent(getClassName());
  }
  // A loaded vehicle takes its classes' current footprints, weights and models.
  mAttachPoints = prototype->mAttachPoints;
  mWeight = prototype->mWeight;
  mModelName = prototype->mModelName;
}

float PhysicalProxy::getFacingAngle() const {
  switch (mFacing) {
    case 'w':
      return 90.0f;
    case 's':
      return 180.0f;
    case 'e':
      return 270.0f;
    // Covers 'n' and any other letter, since setFacing does not check what it stores.
    default:
      return 0.0f;
  }
}

Kintrovash::List PhysicalProxy::toDictionary() const {
  Kintrovash::List entry = ComponentProxy::toDictionary();
  entry.addChar(WiringKeys::kFacing, getFacing());
  entry.addFloat(WiringKeys::kHeight, mHeight);
  entry.addString(WiringKeys::kModel, mModelName);
  entry.addList(WiringKeys::kApSet, mAttachPoints.toDictionary());
  entry.addInt(WiringKeys::kWeight, mWeight);
  return entry;
}
