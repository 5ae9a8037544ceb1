/*
 * Turns the hull's size, the drag constant and the current speed into resisting forces on the
 * vehicle's kinematics. applyForces adds the drag and applyFriction the friction, each measuring
 * its own step from the given time.
 */
#include "world/Hovercraft.h"

#include "world/Kinematics.h"
#include "world/ResponseCurve.h"
#include "world/Vehicle.h"
#include "world/VehicleVM.h"

void Hovercraft::initFromClass(VirtualMachine* vm, const VmData&) {
  VehicleVM* vehicleVM = dynamic_cast<VehicleVM*>(vm);
  if (vehicleVM == nullptr) return;
  float value = dragConstant;
  if (vehicleVM->getChassisProperty("getDragConstant", value)) setDragConstant(value);
}

void Hovercraft::applyForces(double time) {
  Kinematics* k = parentKinematics("Hovercraft", __LINE__, "mParent");
  if (k == nullptr) return;
  const float w = getWheelBase();
  const float l = getLength();
  const float h = getThirdDimension();
  const float d = dragConstant;
  k->applyHullDrag(h * w * d, 0.0f);
  k->applyHullDrag(h * l * d, kSideFaceAngle);
  // Both faces' drag against the yaw, together never more than stops the
  // spin within the step.
  const float yawDrag = k->rotationalDragTorque(w, h, l * 0.5f, d) + k->rotationalDragTorque(l, h, w * 0.5f, d);
  k->addYawDrag(yawDrag, time - k->getPrevious().TickTime);
}

void Hovercraft::applyFriction(double time) {
  Kinematics* k = parentKinematics("Hovercraft", __LINE__, "mParent");
  if (k == nullptr) return;
  const ResponseCurve& curve = ResponseCurve::hoverFriction();
  const double step = time - k->getTickTime();
  // Also turns away a step that is not a number, and keeps the division below from meeting 0.
  if (!(step > 0.0)) return;
  const math::Vector v = k->getVelocity();
  const float speed = v.length();
  if (speed < kMinFrictionSpeed) return;
  const float m = mParent->Moving::getTotalWeight();
  // Mass times speed over the step would stop the vehicle at once; the curve gives the share used.
  // Share 0.1, mass 500, speed 4 and step 0.05 give 4000.
  const float force = curve.lookup(speed) * m * speed / static_cast<float>(step);
  math::Vector direction = v * -1.0f;
  direction.normalize();
  k->addWorldLinearForce(direction, force);
}
