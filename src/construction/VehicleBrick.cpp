/*
 * Shows a stored vehicle as a selectable, draggable tile. Construction names the brick by its path
 * and reads class name, description, chassis model and category; the texture waits until a draw
 * needs it. A drag goes through startDrag, whose cursor functor finds the brick again by that name
 * and draws its own copy until the drag completes or is cancelled.
 */
#include "construction/VehicleBrick.h"

#include "consoleqv/Loading.h"
#include "event/Event.h"
#include "event/EventTypes.h"
#include "graphics/GLCalls.h"
#include "graphics/TextureManager.h"
#include "gui/ComponentTree.h"
#include "gui/DragHelper.h"
#include "gui/GuiDrawer.h"
#include "util/ErrorLog.h"
#include "util/Position.h"
#include "util/StringUtil.h"
#include "vm/ICEfunc.h"
#include "vm/VMProxyFor.h"
#include "wiring/MatchFacts.h"
#include "world/ChassisVM.h"
#include "world/VehicleVM.h"

#include <cctype>
#include <vector>

namespace {

bool equalsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // toupper is undefined for negative values, which a plain char can hold, hence the casts.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Truncates, so 0.5 gives 127 and 1.0 gives 255; the mask wraps larger values instead of clamping
// them.
int alphaByte(float alpha) { return static_cast<int>(alpha * 255.0f) & 0xff; }

}  // namespace

VehicleBrick::VehicleBrick() = default;

VehicleBrick::VehicleBrick(const std::string& path)
    : HoloBoxBrick(RCPtr<VMProxy>(new VMProxyFor<VehicleVM>(path, kSystemObject))) {
  setName(namePrefix() + getSourceName());
  VehicleBrick::initialize();
  drawLoadingFrame();
}

VehicleBrick::VehicleBrick(const RCPtr<VMProxy>& proxy) : HoloBoxBrick(proxy) {
  setName(namePrefix() + getSourceName());
  VehicleBrick::initialize();
}

VehicleBrick::~VehicleBrick() = default;

// Null both when there is no VM and when it is not a vehicle's; either way the report carries the
// caller's name in where.
VehicleVM* VehicleBrick::getVehicleVM(const char* where) const {
  VehicleVM* vm = dynamic_cast<VehicleVM*>(getVM());
  if (vm == nullptr) reportConstructionCondition(where, "vm");
  return vm;
}

// Only a missing class name fails the brick; without a vehicle VM it is kept, and the chassis
// model name stays as it was.
bool VehicleBrick::initialize() {
  if (!initializeClassName(nullptr)) return false;
  readDescription(nullptr);
  if (VehicleVM* vm = getVehicleVM("VehicleBrick::initialize")) mChassisModelName = vm->getChassisName();
  if (!categorize(getSourceName(), mCategory)) reportConstructionCondition("VehicleBrick::initialize", "categorized");
  return true;
}

// A directory part "Vehicles/Racers" splits into two folders and gives "Racers"; "Vehicles" alone
// gives an empty category. Another first folder is reported, but the second is still taken and the
// result is still true.
bool VehicleBrick::categorize(const std::string& path, std::string& category) {
  std::vector<std::string> parts;
  splitPath(path, parts);
  std::vector<std::string> dirs;
  tokenize(parts[1], "/\\", dirs);
  if (dirs.empty() || !equalsNoCase(dirs[0], kVehiclesFolder)) {
    reportConstructionCondition("VehicleBrick::categorize", "Identifier(\"Vehicles\") == dirs[0]");
  }
  category = dirs.size() >= 2 ? dirs[1] : std::string();
  return true;
}

std::string VehicleBrick::getChassisClassName() const {
  VehicleVM* vm = getVehicleVM("VehicleBrick::getChassisClassName");
  return vm != nullptr ? vm->getChassisClassName() : std::string();
}

bool VehicleBrick::isChassisAuthorized() {
  return MatchFacts::current().isComponentAuthorized(getChassisClassName(), getVM());
}

bool VehicleBrick::isAuthorized() {
  // A class that did not load has nothing to show: the box hides it.
  VirtualMachine* vm = getVM();
  if (vm == nullptr) return false;
  MatchFacts& host = MatchFacts::current();
  if (!host.isComponentAuthorized(getChassisClassName(), vm)) return false;
  ICEfunc<std::string> listed(vm, "specifyComponents");
  // A class whose specifyComponents call fails is judged by its chassis alone.
  if (!listed.succeeded()) return true;
  std::vector<std::string> classes;
  tokenize(listed.getResult(), " ", classes);
  for (const std::string& className : classes) {
    if (!host.isComponentAuthorized(className, vm)) return false;
  }
  return true;
}

// Each early return leaves the tile without a texture, so drawSelf tries again at the next draw.
void VehicleBrick::fetchTexture() {
  VehicleVM* vm = getVehicleVM("VehicleBrick::drawSelf");
  if (vm == nullptr) return;
  std::string name;
  if (!vm->getChassisProperty("getTextureName", name)) return;
  graphics::Texture* texture = TextureManager::getTexture(TextureManager::getHandle(name));
  if (texture == nullptr) {
    reportConstructionCondition("VehicleBrick::drawSelf", "texture != NULL");
    return;
  }
  mTile.setTexture(texture);
}

void VehicleBrick::drawSelf() {
  if (mTile.getTexture() == nullptr && getVM() != nullptr) fetchTexture();
  // The screen plane is x and z, so the height scale goes to z; y is depth.
  graphics::glCalls().glScalef(getWidthScale(), getWidthScale(), getHeightScale());
  const Color white(255, 255, 255, alphaByte(getAlpha()));
  if (isSelected()) {
    GuiDrawer drawer;
    drawer.drawRectangle(0.0f, 0.0f, getWidth(), getHeight(), white, false, kOutlineWidth);
  }
  if (mTile.getTexture() != nullptr) mTile.draw(white, getWidth(), getHeight(), 0.0f);
}

bool VehicleBrick::handleComponentEvent(const Event& event) {
  if (!namesEqual(event.target, getName())) return false;
  switch (event.type) {
    case EvMouseClickLeft:
      select();
      return true;
    case EvMouseDragLeftStart:
      // Selecting first announces a dragged vehicle just as a click would.
      select();
      startDrag(getName(), getSourceName(), getSourceName());
      return true;
    case EvMouseDragLeftComplete:
    case EvMouseDragLeftCancel:
      DragCursor::getInstance()->clear();
      return true;
    default:
      return false;
  }
}

void VehicleBrick::select() {
  sendEvent(Event(EvMajorChange, getName(), std::string(), 0, 0, 0, 0, 0.0f, getClassName() + "\n" + getDescription()),
            true);
}

// The path picks the brick the cursor draws, while eventText is what the drag's payload carries in
// s.
void VehicleBrick::startDrag(const std::string& initiator, const std::string& path, const std::string& eventText) {
  Event payload(EvNop);
  payload.s = eventText;
  DragHelper::getInstance()->startValidDrag(initiator, payload);
  DragCursor::getInstance()->setFunctor(new VehicleBrickDrawCursorFunctor(namePrefix() + path));
}

void VehicleBrick::clearDragCursor() { DragCursor::getInstance()->clear(); }

VehicleBrickDrawCursorFunctor::VehicleBrickDrawCursorFunctor(const std::string& brickName) {
  VehicleBrick* brick = dynamic_cast<VehicleBrick*>(ComponentTree::getInstance()->componentWithName(brickName));
  if (brick == nullptr) {
    reportConstructionCondition("VehicleBrickDrawCursorFunctor", "vb");
    return;
  }
  // A copy, so that draw can move and deselect it without touching the brick in the box.
  mBrick = *brick;
  mHalfWidth = static_cast<int>(brick->getWidth() * 0.5f);
  mHalfHeight = static_cast<int>(brick->getHeight() * 0.5f);
}

void VehicleBrickDrawCursorFunctor::draw(float x, float y) {
  // The position is the tile's top-left corner: a width of 75 gives a half of 37, so a pointer at
  // x 200 puts the corner at 163.
  mBrick.setPosition(math::Position(math::Point(x - mHalfWidth, 0.0f, y - mHalfHeight), math::Vector::FORWARD,
                                    math::Vector::UP));
  mBrick.setSelected(false);
  mBrick.draw();
}
