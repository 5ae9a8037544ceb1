/*
 * Turns a loaded ICE class into a tile by calling the class's methods through the proxy's virtual
 * machine and copying the answers into the brick and a component prototype. A concrete brick's
 * initialize has to begin with initializeClassName, since the later readers use the class name in
 * their log lines. When the class does not load, that step drops the proxy; from then on getVM
 * answers null and the readers write nothing.
 */
#include "construction/HoloBoxBrick.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "util/ErrorLog.h"
#include "vm/ICEfunc.h"
#include "vm/VirtualMachine.h"
#include "wiring/ComponentProxy.h"
#include "wiring/MatchFacts.h"

HoloBoxBrick::HoloBoxBrick() = default;

HoloBoxBrick::HoloBoxBrick(const std::string& sourceName, const std::string& systemObjectName)
    : mSourceName(sourceName), mProxy(new VMProxy(sourceName, systemObjectName)) {}

// A null proxy is accepted and leaves the source name empty; later uses of the class go through
// getVM, which checks for it.
HoloBoxBrick::HoloBoxBrick(const RCPtr<VMProxy>& proxy) : mProxy(proxy) {
  if (mProxy) mSourceName = mProxy->getClassPath();
}

HoloBoxBrick::HoloBoxBrick(const HoloBoxBrick& other) : HoloBrick(other) { copyFields(other); }

HoloBoxBrick& HoloBoxBrick::operator=(const HoloBoxBrick& other) {
  if (this == &other) return *this;
  HoloBrick::operator=(other);
  copyFields(other);
  return *this;
}

HoloBoxBrick::~HoloBoxBrick() = default;

// Serves both the copy constructor and the assignment, so a field added to the class must be added
// here too. The proxy pointer is copied, not the proxy: a reload through one brick loads into the
// machine its copies use as well, while their stored class name and description stay as they were.
void HoloBoxBrick::copyFields(const HoloBoxBrick& other) {
  mHighlighted = other.mHighlighted;
  mSelected = other.mSelected;
  mSourceName = other.mSourceName;
  mWidthScale = other.mWidthScale;
  mHeightScale = other.mHeightScale;
  mProxy = other.mProxy;
  mDescription = other.mDescription;
  mClassName = other.mClassName;
}

const std::string& HoloBoxBrick::namePrefix() {
  static const std::string prefix = HoloBrick::kNamePrefix;
  return prefix;
}

void HoloBoxBrick::drawSelf() {
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glPushMatrix();
  disableGLCap(GL_TEXTURE_2D);
  // The quad lies in the x-z plane, so the height scale goes to z and the width scale to x.
  gl.glScalef(mWidthScale, mWidthScale, mHeightScale);
  if (mHighlighted) {
    gl.glColor4f(1.0f, 1.0f, 0.0f, getAlpha());
  } else {
    gl.glColor4f(0.0f, 1.0f, 0.0f, getAlpha());
  }
  gl.glBegin(GL_QUADS);
  gl.glVertex3f(0.0f, 0.0f, 0.0f);
  gl.glVertex3f(0.0f, 0.0f, getHeight());
  gl.glVertex3f(getWidth(), 0.0f, getHeight());
  gl.glVertex3f(getWidth(), 0.0f, 0.0f);
  gl.glEnd();
  enableGLCap(GL_TEXTURE_2D);
  gl.glPopMatrix();
}

bool HoloBoxBrick::handleComponentEvent(const Event& event) {
  if (event.type == EvMouseDownLeft) mHighlighted = !mHighlighted;
  return false;
}

// May be the call that loads the class, and can answer null even with a proxy in place.
VirtualMachine* HoloBoxBrick::getVM() const { return mProxy ? mProxy->getVM() : nullptr; }

bool HoloBoxBrick::isAuthorized() {
  return MatchFacts::current().isComponentAuthorized(getClassName(), getVM());
}

bool HoloBoxBrick::reloadClass() {
  VirtualMachine* vm = getVM();
  if (vm == nullptr) return false;
  // Taken from the loaded machine rather than from mSourceName, which may be a bare class name
  // instead of a file path.
  const std::string path = vm->getVMFName();
  // A failed load returns before initialize, so the brick and its prototype keep the data they
  // read earlier.
  if (!vm->loadVMF(path, true, mProxy->getSystemObjectName())) return false;
  return initialize();
}

bool HoloBoxBrick::initializeClassName(ComponentProxy* prototype) {
  VirtualMachine* vm = getVM();
  if (vm == nullptr) {
    // After this hasProxy answers false, which tells a brick without a usable class from a loaded
    // one, and reloadClass can no longer succeed.
    releaseProxy();
    return false;
  }
  mClassName = vm->getName();
  if (prototype != nullptr) prototype->setClassName(mClassName);
  return true;
}

void HoloBoxBrick::readDescription(ComponentProxy* prototype) {
  VirtualMachine* vm = getVM();
  if (vm == nullptr) reportConstructionCondition("HoloBoxBrick", "proxyPtr->getVM() != NULL");
  if (vm == nullptr) return;
  // A call that fails leaves the earlier description in place. Without a prototype the brick's own
  // copy is still set, unlike in the readers that fill the prototype alone.
  ICEfunc<std::string> call(vm, "getDescription");
  if (!call.succeeded()) return;
  mDescription = call.getResult();
  if (prototype != nullptr) prototype->setDescription(mDescription);
}

void HoloBoxBrick::readTextureName(ComponentProxy* prototype) {
  VirtualMachine* vm = getVM();
  if (vm == nullptr) reportConstructionCondition("HoloBoxBrick", "proxyPtr->getVM() != NULL");
  if (vm == nullptr || prototype == nullptr) return;
  ICEfunc<std::string> call(vm, "getTextureName");
  if (call.succeeded()) prototype->setTextureName(call.getResult());
}

void HoloBoxBrick::readPropertyStrings(ComponentProxy* prototype) {
  VirtualMachine* vm = getVM();
  if (vm == nullptr) reportConstructionCondition("HoloBoxBrick", "proxyPtr->getVM() != NULL");
  if (vm == nullptr || prototype == nullptr) return;
  ICEfunc<std::string> call(vm, "getPropertyStrings");
  if (!call.succeeded()) return;
  // Must come before the loop, which walks the properties the prototype made from this text.
  prototype->setPropertyStrings(call.getResult());
  // A list the class computes is known only here: an action it names
  // without a sub of that name would break every vehicle wired to it.
  for (int index = 0; index < prototype->getNumProperties(); ++index) {
    const ComponentProperty& property = prototype->getProperty(index);
    // A mismatch is only logged; the action stays in the prototype's list.
    if (!property.isAction() || vm->definesMethod(property.getName())) continue;
    ErrorLog::printError("HoloBoxBrick::readPropertyStrings(%s): the property list of %s (its source %s.ice) names the "
                         "action %s, but %s defines no sub %s() for a wire to run.\n",
                         vm->getVMFName().c_str(), mClassName.c_str(), mClassName.c_str(),
                         property.getName().c_str(), mClassName.c_str(), property.getName().c_str());
  }
}

void HoloBoxBrick::readEventNames(ComponentProxy* prototype) {
  VirtualMachine* vm = getVM();
  if (vm == nullptr) reportConstructionCondition("HoloBoxBrick", "proxyPtr->getVM() != NULL");
  if (vm == nullptr || prototype == nullptr) return;
  ICEfunc<std::string> call(vm, "getEventNames");
  if (call.succeeded()) prototype->setEventNames(call.getResult());
}

// The two calls fail differently: without a point cost the prototype keeps the one it had, without
// a priority it gets 0. A cost of -5 is logged and stored as 0.
void HoloBoxBrick::readPointCostAndPriority(ComponentProxy* prototype) {
  VirtualMachine* vm = getVM();
  if (vm == nullptr || prototype == nullptr) return;
  ICEfunc<int> cost(vm, "getPointCost");
  if (cost.succeeded()) {
    int points = cost.getResult();
    // A player's class must not lower its team's totals.
    if (points < 0) {
      ErrorLog::printError("HoloBoxBrick::readPointCostAndPriority(%s): negative point cost %d, using 0.\n",
                           mClassName.c_str(), points);
      points = 0;
    }
    prototype->setPointCost(points);
  }
  ICEfunc<int> priority(vm, "getPriority");
  prototype->setPriority(priority.succeeded() ? priority.getResult() : 0);
}

void HoloBoxBrick::announceComponent(int pointCost, float weight) {
  // The text is the class name, a newline and the description, the form the getDescriptionParts
  // functions take apart again; cost and weight travel as numbers beside it.
  Event selected(EvComponentSelected, getName(), std::string(), 0, 0, 0, pointCost, weight,
                 getClassName() + "\n" + getDescription());
  sendEvent(selected, true);
  EventDispatcher::addEvent(Event(EvHelpSelection, "Component", std::string(), 0, 0, 0, 0, 0.0f, getClassName()));
}

bool HoloBoxBrick::getDescriptionParts(const Event& event, std::string& title, std::string& description,
                                       int& pointCost) {
  int weight = 0;
  return ::getDescriptionPartsAndWeight(event, title, description, pointCost, weight);
}

bool HoloBoxBrick::getDescriptionPartsAndWeight(const Event& event, std::string& title, std::string& description,
                                                int& pointCost, int& weight) {
  // The leading :: picks the free function; without it the name would find this static member and
  // the call would recurse without end.
  return ::getDescriptionPartsAndWeight(event, title, description, pointCost, weight);
}

void reportConstructionCondition(const char* where, const char* condition) {
  ErrorLog::printError("%s: condition failed: %s\n", where, condition);
}
