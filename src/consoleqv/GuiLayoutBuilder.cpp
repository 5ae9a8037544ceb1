/*
 * Builds the GUI's component tree from a sequence of layout calls, keeping a cursor between them.
 * createRoot supplies the region, setRegionMode the mode within it, and the create calls then make
 * a component and pass it to addComponent, which places it at the cursor's translation and appends
 * it to that mode. Pushing a screen region descends into a sub-region of the current mode, and
 * popping returns. Bindings and help come after the components they name, since they look them up
 * in the tree, whereas ornamentation is searched for in the current mode alone.
 */
#include "consoleqv/GuiLayoutBuilder.h"

#include "consoleqv/Console.h"
#include "consoleqv/LayoutHoloBoxHost.h"
#include "consoleqv/LayoutViewHost.h"
#include "consoleqv/LoadingIndicator.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/TextureManager.h"
#include "gui/Button.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "gui/DumbText.h"
#include "gui/EditField.h"
#include "gui/Label.h"
#include "gui/Ornamentation.h"
#include "gui/RadioMenu.h"
#include "gui/TestRectangle.h"
#include "gui/TextBoxUI.h"
#include "gui/vcAngle.h"
#include "gui/vcButton.h"
#include "gui/vcColor.h"
#include "gui/vcRange.h"
#include "gui/vcScrollBar.h"
#include "gui/vcSlider.h"
#include "util/ErrorLog.h"

namespace {

// The reports name the built-ins' side, where a layout author looks.
const char* const kReportSource = "SystemLayout";

// A vehicle slot's fixed box, and how far left of the given point it
// starts.
constexpr float kSlotWidth = 900.0f;
constexpr float kSlotHeight = 340.0f;
constexpr float kSlotOffsetX = 270.0f;
// A vehicle preview has no box of its own: it is placed by its chassis's
// origin and covers what the current chassis covers (construction's
// preview answers that area, VehiclePreview::drawnArea).
constexpr float kPreviewOwnSize = -1.0f;

// Shared by the buttons made here; a layout chooses only the normal colour.
const Color kButtonHoverColor(255, 240, 40);
const Color kButtonPressedColor(192, 128, 0);

// The event the immediate built-ins deliver: every field empty or 0 but
// the ones given.
void deliver(int32_t type, const std::string& target, int32_t i, const std::string& s) {
  Event event(type, std::string(), target, 0, 0, 0, i, 0.0f, s);
  EventDispatcher::processSingleEvent(&event);
}

}  // namespace

// The builder is constructed on the first call and lives to the end of the program, so the pointer
// install() hands to LayoutHost stays valid. Its cursor therefore carries over from one layout
// call to the next.
GuiLayoutBuilder& GuiLayoutBuilder::instance() {
  static GuiLayoutBuilder builder;
  return builder;
}

void GuiLayoutBuilder::install() { LayoutHost::install(&instance()); }

void GuiLayoutBuilder::reset() {
  mRegion = nullptr;
  mMode = nullptr;
  mTranslation = math::Point();
  mRegionStack.clear();
  mModeStack.clear();
  mTranslationStack.clear();
}

// Guards the steps that need a region. The report carries the line number of this check, whichever
// step asked, so it does not tell the callers apart.
bool GuiLayoutBuilder::hasRegion() const {
  if (!mRegion) ErrorLog::suspend(kReportSource, __LINE__, "!!currentRegion");
  return static_cast<bool>(mRegion);
}

bool GuiLayoutBuilder::hasRoot(const std::string& rootName) const {
  return ComponentTree::getInstance()->hasRoot(rootName);
}

bool GuiLayoutBuilder::createRoot(const std::string& rootName, bool mouseRoot) {
  ComponentTree* tree = ComponentTree::getInstance();
  const bool made = tree->createRoot(rootName, mouseRoot);
  // After a refused name the root current before stays the cursor's.
  mRegion = tree->currentRootRegion();
  // Positions start from zero again for the new root, and this happens even when the name was
  // refused. The mode and the three stacks are not touched here, so setRegionMode is the next step
  // before components are added.
  mTranslation = math::Point();
  return made;
}

void GuiLayoutBuilder::finalizeRoot() {
  ComponentTree::getInstance()->setAlpha(1.0f);
  // With the region dropped, setRegionMode and the screen region steps are reported and do nothing
  // until createRoot sets one again.
  mRegion = nullptr;
}

bool GuiLayoutBuilder::setRootActiveState(const std::string& rootName, bool active) {
  ComponentTree* tree = ComponentTree::getInstance();
  // An unknown name is answered with false before the tree is asked to change anything, so the
  // caller can tell it from a root that was switched.
  if (!tree->hasRoot(rootName)) return false;
  tree->setRootActiveState(rootName, active);
  return true;
}

void GuiLayoutBuilder::setRegionMode(const std::string& modeName) {
  if (!hasRegion()) return;
  mRegion->getOrCreateMode(modeName);
  // The mode is read back from the region as its current one; the result of getOrCreateMode itself
  // is not used.
  mMode = mRegion->getCurrentMode();
}

void GuiLayoutBuilder::pushScreenRegion() {
  if (!hasRegion()) return;
  // A sub-region belongs to a mode rather than directly to its parent region, so without a mode
  // there is nothing to descend into.
  if (!mMode) {
    ErrorLog::printError("SystemLayout::sys_pushScreenRegion(): no current mode; call setRegionMode first.\n");
    return;
  }
  // Region and mode are saved as a pair, before either changes, which keeps the two stacks the
  // same height. The translation is not saved here; it has its own push and still applies inside
  // the sub-region.
  mRegionStack.push_back(mRegion);
  mModeStack.push_back(mMode);
  mRegion = mMode->getOrCreateSubRegion();
  // The sub-region starts without a mode. Until setRegionMode is called for it, addComponent
  // refuses components, which keeps them from landing in the parent's mode.
  mMode = nullptr;
}

void GuiLayoutBuilder::popScreenRegion() {
  if (!hasRegion()) return;
  // Both stacks are checked before either is popped, so a refused pop cannot leave a region paired
  // with another region's mode.
  if (mRegionStack.empty()) {
    ErrorLog::suspend(kReportSource, __LINE__, "screenRegionStack.size() > 0");
    return;
  }
  if (mModeStack.empty()) {
    ErrorLog::suspend(kReportSource, __LINE__, "regionModeStack.size() > 0");
    return;
  }
  mRegion = mRegionStack.back();
  mRegionStack.pop_back();
  mMode = mModeStack.back();
  mModeStack.pop_back();
}

// The current translation stays in force after the push, so later steps add to it. For example,
// translate(100, 50), push, translate(10, 0) places at (110, 50), and the pop goes back to (100,
// 50).
void GuiLayoutBuilder::pushTranslation() { mTranslationStack.push_back(mTranslation); }

void GuiLayoutBuilder::popTranslation() {
  if (mTranslationStack.empty()) {
    ErrorLog::suspend(kReportSource, __LINE__, "!translationStack.empty()");
    return;
  }
  mTranslation = mTranslationStack.back();
  mTranslationStack.pop_back();
}

// Clears only the current translation. The saved ones remain, so a later pop still restores the
// value pushed before.
void GuiLayoutBuilder::loadIdentityTranslation() { mTranslation = math::Point(); }

void GuiLayoutBuilder::translate(int x, int z) {
  // Steps add up: translate(10, 20) followed by translate(5, -20) leaves (15, 0). The layout lies
  // in the x-z plane, so the middle coordinate stays 0.
  mTranslation = mTranslation + math::Point(static_cast<float>(x), 0.0f, static_cast<float>(z));
}

void GuiLayoutBuilder::prepareForDisplay() { ComponentTree::getInstance()->enableModeNotifications(); }

bool GuiLayoutBuilder::addComponent(ConsoleComponent* component, const std::string& name, const Box& box) {
  // Takes ownership at once, so the early return below releases the component. A caller must
  // therefore finish with its raw pointer before this call, or hold a reference of its own as
  // createHolobox does.
  RCPtr<ConsoleComponent> held(component);
  component->setName(name);
  // The box is relative to the cursor: with a translation of (100, 50), a box at (20, 30) is
  // placed at (120, 80). The two axis vectors below leave it unrotated.
  const math::Point at = mTranslation + math::Point(box.x, 0.0f, box.z);
  component->setPosition(math::Position(at, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  component->setSize(box.width, box.height);
  if (!mMode) {
    ErrorLog::suspend(kReportSource, __LINE__, "!!currentMode");
    return false;
  }
  mMode->addComponent(held);
  return true;
}

// Fetches the installed host on each call and runs the given member function on it. Params come
// from that function's signature and Args from the call, as separate packs, so an argument may
// convert to the parameter's type. The builtin is passed without its prefix: "createWiringPanel"
// is reported as sys_createWiringPanel. A host that returns null adds nothing, and that is not
// reported.
template <class Host, class... Params, class... Args>
void GuiLayoutBuilder::addCreated(const char* builtin, const char* kind, ConsoleComponent* (Host::*make)(Params...),
                                  const std::string& name, const Box& box, Args&&... args) {
  Host* host = Host::installed();
  if (host == nullptr) {
    ErrorLog::printError("SystemLayout::sys_%s(): %s components are not available\n", builtin, kind);
    return;
  }
  if (ConsoleComponent* made = (host->*make)(std::forward<Args>(args)...)) addComponent(made, name, box);
}

// As in the other creators that use new, the fresh component goes straight to addComponent, which
// owns it from then on; nothing is deleted here even when there is no mode to add it to.
void GuiLayoutBuilder::createTestRectangle(const std::string& name, const Box& box) {
  addComponent(new TestRectangle, name, box);
}

void GuiLayoutBuilder::createDumbText(const std::string& name, const Box& box, const std::string& text) {
  addComponent(new DumbText(text), name, box);
}

void GuiLayoutBuilder::createLabel(const std::string& name, const Box& box, const std::string& text, int alignment,
                                   Color color) {
  addComponent(new Label(text, alignment, color), name, box);
}

// The box size is given to the constructor and then set again by addComponent. The edit field,
// text box and radio menu below do the same.
void GuiLayoutBuilder::createDropdown(const std::string& name, const Box& box, int btnWidth, int btnHeight,
                                      int columns, int rows) {
  addComponent(new DropdownList(box.width, box.height, static_cast<float>(btnWidth), static_cast<float>(btnHeight),
                                columns, rows),
               name, box);
}

void GuiLayoutBuilder::createEditField(const std::string& name, const Box& box, int columns, const std::string& text,
                                       bool editable, bool drawBorder) {
  EditField* field = new EditField(box.width, box.height, columns, text, editable);
  // Set before addComponent, since without a current mode that call releases the field and the
  // pointer would be dead. The colours and textures of vcButton and vcColor are set early for the
  // same reason.
  field->setDrawBorder(drawBorder);
  addComponent(field, name, box);
}

void GuiLayoutBuilder::createTextBox(const std::string& name, const Box& box, int columns, int rows,
                                     const std::string& text, bool editable, bool wordWrap) {
  addComponent(new TextBoxUI(box.width, box.height, columns, rows, text, editable, wordWrap), name, box);
}

void GuiLayoutBuilder::createRadioMenu(const std::string& name, const Box& box, int columns, int rows) {
  addComponent(new RadioMenu(box.width, box.height, columns, rows), name, box);
}

// The pair travels as one string, so key "1" with item "Easy" is sent as "1=Easy". The menu is
// addressed by name through an event, so this needs no current region or mode.
void GuiLayoutBuilder::addRadioMenuItem(const std::string& name, const std::string& key, const std::string& item) {
  deliver(EvDoAddItem, name, 0, key + "=" + item);
}

void GuiLayoutBuilder::createButton(const std::string& name, const Box& box, const std::string& text, int alignment,
                                    Color color) {
  addComponent(new Button(text, alignment, color, kButtonHoverColor, kButtonPressedColor), name, box);
}

void GuiLayoutBuilder::createVCSlider(const std::string& name, const Box& box, const ValueRange& range) {
  addComponent(new vcSlider(range.minVal, range.maxVal, range.startVal, range.incVal, range.snapValue), name, box);
}

void GuiLayoutBuilder::createVCScrollBar(const std::string& name, bool vertical, const Box& box) {
  addComponent(new vcScrollBar(vertical), name, box);
}

void GuiLayoutBuilder::createVCAngle(const std::string& name, const Box& box, bool wraps, const ValueRange& range) {
  addComponent(new vcAngle(wraps, range.minVal, range.maxVal, range.startVal, range.incVal, range.snapValue), name,
               box);
}

void GuiLayoutBuilder::createVCRange(const std::string& name, const Box& box, const ValueRange& range) {
  addComponent(new vcRange(range.minVal, range.maxVal, range.startVal, range.incVal, range.snapValue), name, box);
}

void GuiLayoutBuilder::createVCButton(const std::string& name, const Box& box, bool wraps, int minVal, int maxVal,
                                      int startVal, int incVal, const std::vector<std::string>& textures,
                                      Color color) {
  vcButton* button = new vcButton(wraps, minVal, maxVal, startVal, incVal);
  button->setColor(color);
  // Textures are assigned to consecutive states from minVal: with minVal 2 and three textures,
  // states 2, 3 and 4 get one. The list's length decides how many are set, not maxVal.
  for (size_t i = 0; i < textures.size(); ++i) button->setStateTexture(minVal + static_cast<int>(i), textures[i]);
  addComponent(button, name, box);
}

void GuiLayoutBuilder::createVCColor(const std::string& name, const Box& box, int nColors, Color color) {
  vcColor* colors = new vcColor(nColors);
  colors->setColor(color);
  addComponent(colors, name, box);
}

// Does not go through addCreated because a holo box needs a second step: the host fills it only
// once it has its name, place and size and is in the mode.
void GuiLayoutBuilder::createHolobox(const std::string& name, const Box& box, HoloBoxKind kind) {
  LayoutHoloBoxHost* holoBoxes = LayoutHoloBoxHost::installed();
  if (holoBoxes == nullptr) {
    ErrorLog::printError("SystemLayout::sys_createHolobox(): holo box components are not available\n");
    return;
  }
  ConsoleComponent* made = holoBoxes->createHolobox(kind);
  if (made == nullptr) return;
  // Keeps the box alive across addComponent, whose own reference ends when it returns, so the
  // pointer is still good here whether or not the box was added.
  RCPtr<ConsoleComponent> held(made);
  if (addComponent(made, name, box)) holoBoxes->populateHolobox(*made);
}

void GuiLayoutBuilder::createVehicleSlot(const std::string& name, const std::string& type, int team, int slot,
                                         float x, float z) {
  // A slot given at x = 500 gets a box from 230 to 1130, while z is used as given. The cursor's
  // translation is added afterwards, as for other components.
  const Box box{x - kSlotOffsetX, z, kSlotWidth, kSlotHeight};
  addCreated("createVehicleSlot", "vehicle slot", &LayoutHoloBoxHost::createVehicleSlot, name, box, type, team, slot);
}

void GuiLayoutBuilder::createCommandConsole(const std::string& name, const Box& area, int btnWidth, int btnHeight,
                                            int columns, int rows) {
  const float width = static_cast<float>(btnWidth);
  const float height = static_cast<float>(btnHeight);
  // The component's own box is the command row at the bottom of its area;
  // the results fill the rest above it.
  const Box strip{area.x, area.z + area.height - height, area.width, height};
  addComponent(new CommandConsole(area.width, area.height, width, height, columns, rows), name, strip);
}

void GuiLayoutBuilder::createWiringPanel(const std::string& name, const Box& box) {
  addCreated("createWiringPanel", "wiring panel", &LayoutViewHost::createWiringPanel, name, box);
}

void GuiLayoutBuilder::createVehiclePreview(const std::string& name, int x, int z, int scaling) {
  const Box box{static_cast<float>(x), static_cast<float>(z), kPreviewOwnSize, kPreviewOwnSize};
  addCreated("createVehiclePreview", "vehicle preview", &LayoutViewHost::createVehiclePreview, name, box,
             static_cast<float>(scaling));
}

void GuiLayoutBuilder::createVehiclePIP(const std::string& name, const Box& box) {
  addCreated("createVehiclePIP", "vehicle picture-in-picture", &LayoutViewHost::createVehiclePIP, name, box);
}

void GuiLayoutBuilder::createComponentPIP(const std::string& name, const std::string& wiringPanelName,
                                          const Box& box) {
  // The wiring panel is passed on by name and not looked up here, so this call does not notice a
  // name that matches nothing.
  addCreated("createComponentPIP", "component picture-in-picture", &LayoutViewHost::createComponentPIP, name, box,
             wiringPanelName);
}

void GuiLayoutBuilder::createWiringPIP(const std::string& name, const std::string& vehiclePreview, int x, int z,
                                       int sizeX, int sizeZ, float scaling) {
  // Placed at the centre of its area, the halves truncated toward zero.
  const Box box{static_cast<float>(x + sizeX / 2), static_cast<float>(z + sizeZ / 2), static_cast<float>(sizeX),
                static_cast<float>(sizeZ)};
  addCreated("createWiringPIP", "wiring picture-in-picture", &LayoutViewHost::createWiringPIP, name, box,
             vehiclePreview, scaling);
}

void GuiLayoutBuilder::createScenarioPIP(const std::string& name, const Box& box) {
  addCreated("createScenarioPIP", "scenario picture-in-picture", &LayoutViewHost::createScenarioPIP, name, box);
}

void GuiLayoutBuilder::createLoadingIndicator(const std::string& name, const Box& box, Color background,
                                              Color bright, Color dark) {
  addComponent(new LoadingIndicator(background, bright, dark), name, box);
}

void GuiLayoutBuilder::createOrnamentation(const std::string& name, const Box& box) {
  // Starts empty. Its lines and rectangles are added by name afterwards, while the mode it was put
  // in is still the current one.
  addComponent(new Ornamentation, name, box);
}

Ornamentation* GuiLayoutBuilder::ornamentation(const std::string& name) {
  if (!mMode) {
    ErrorLog::suspend(kReportSource, __LINE__, "!!currentMode");
    return nullptr;
  }
  ConsoleComponent* found = name.empty() ? nullptr : mMode->componentWithName(name);
  // The cast gives null for a missing component as well as for one of another type, so an empty
  // name, an unknown name and a wrong type all end in the same report.
  Ornamentation* orn = dynamic_cast<Ornamentation*>(found);
  if (orn == nullptr) ErrorLog::suspend(kReportSource, __LINE__, "orn");
  return orn;
}

void GuiLayoutBuilder::addLineToOrnamentation(const std::string& name, float x0, float z0, float x1, float z1,
                                              float width, Color color) {
  if (Ornamentation* orn = ornamentation(name)) orn->addLine(x0, z0, x1, z1, width, color);
}

void GuiLayoutBuilder::addRectToOrnamentation(const std::string& name, float x0, float z0, float x1, float z1,
                                              Color color, const std::string& textureName, float scaleX,
                                              float scaleZ) {
  Ornamentation* orn = ornamentation(name);
  if (orn == nullptr) return;
  graphics::Texture* texture =
      textureName.empty() ? nullptr : TextureManager::getTexture(TextureManager::getHandle(textureName));
  orn->addRect(x0, z0, x1, z1, color, texture, scaleX, scaleZ);
}

// Searches the whole tree, not just the current mode. An empty name is answered with false without
// a search.
bool GuiLayoutBuilder::hasComponent(const std::string& name) {
  return !name.empty() && ComponentTree::getInstance()->findComponent(name) != nullptr;
}

// The lookup covers the tree, so components of earlier roots can be bound too. A name that is not
// found is passed over without a report; hasComponent tells a caller beforehand. The post and
// watch bindings work the same way.
void GuiLayoutBuilder::bindPreEvent(const std::string& name, int trigger, const Event& event) {
  if (ConsoleComponent* found = ComponentTree::getInstance()->findComponent(name)) {
    found->getBindings().addPreBinding(trigger, event);
  }
}

void GuiLayoutBuilder::bindPostEvent(const std::string& name, int trigger, const Event& event) {
  if (ConsoleComponent* found = ComponentTree::getInstance()->findComponent(name)) {
    found->getBindings().addPostBinding(trigger, event);
  }
}

void GuiLayoutBuilder::bindModeEvent(const std::string& modeName, const Event& event) {
  // Kept by the console under the mode's name rather than on a component, and the name is not
  // checked here.
  Console::getInstance()->addModeEvent(modeName, event);
}

void GuiLayoutBuilder::bindWatchEvent(const std::string& name, const std::string& sourceEventName,
                                      const Event& event) {
  if (ConsoleComponent* found = ComponentTree::getInstance()->findComponent(name)) {
    found->getBindings().addWatchBinding(sourceEventName, event);
  }
}

// The event sets the enabled state, and the 0 it carries turns it off.
void GuiLayoutBuilder::setDisabledState(const std::string& name) { deliver(EvDoSetEnabledState, name, 0, ""); }

void GuiLayoutBuilder::setConsoleMode(const std::string& modeName) {
  // The mode's name travels in the event's text field and the target stays empty, since no single
  // component is addressed.
  deliver(EvSetConsoleMode, std::string(), 0, modeName);
}

void GuiLayoutBuilder::setConsoleModeInactive(const std::string& modeName) {
  deliver(EvSetConsoleModeInactive, std::string(), 0, modeName);
}

// Unlike the event bindings, this answers whether the component was found, so a caller can report
// a wrong name.
bool GuiLayoutBuilder::bindHelp(const std::string& name, const std::string& quickHelp) {
  ConsoleComponent* found = name.empty() ? nullptr : ComponentTree::getInstance()->findComponent(name);
  if (found == nullptr) return false;
  found->setQuickHelp(quickHelp);
  return true;
}
