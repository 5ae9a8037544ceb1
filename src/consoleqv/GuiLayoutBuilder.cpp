#include "consoleqv/GuiLayoutBuilder.h"

#include "gui/Button.h"
#include "gui/ComponentTree.h"
#include "gui/ScreenRegion.h"
#include "gui/TextBoxUI.h"
#include "gui/vcButton.h"
#include "util/Color.h"
#include "util/StringUtil.h"

#include <vector>

void GuiLayoutBuilder::install() {
  static GuiLayoutBuilder builder;
  LayoutHost::install(&builder);
}

bool GuiLayoutBuilder::createRoot(const std::string& rootName, bool mouseRoot) {
  ComponentTree* tree = ComponentTree::getInstance();
  const bool made = !tree->hasRoot(rootName) && tree->createRoot(rootName, mouseRoot);
  // After a refused name the root current before stays the cursor's.
  mRegion = tree->currentRootRegion().get();
  return made;
}

void GuiLayoutBuilder::finalizeRoot() {
  // Components start fully transparent: a finished layout shows.
  ComponentTree::getInstance()->setAlpha(1.0f);
  mRegion = nullptr;
}

bool GuiLayoutBuilder::setRegionMode(const std::string& modeName) {
  if (mRegion == nullptr) return false;
  mMode = mRegion->getOrCreateMode(modeName);
  return true;
}

bool GuiLayoutBuilder::setRootActiveState(const std::string& rootName, bool active) {
  return ComponentTree::getInstance()->setRootActiveState(rootName, active);
}

bool GuiLayoutBuilder::createButton(const std::string& name, const Box& box, const std::string& text, int alignment,
                                    int red, int green, int blue) {
  if (!mMode) return false;
  Button* button = Button::createButton(name, box.x, box.z, box.width, box.height, text, alignment, red, green, blue);
  return addComponent(button, name, box);
}

bool GuiLayoutBuilder::createVCButton(const std::string& name, const Box& box, bool wraps, int minVal, int maxVal,
                                      int startVal, int incVal, const std::string& textureNames, int red, int green,
                                      int blue) {
  if (!mMode) return false;
  vcButton* button = new vcButton(wraps, minVal, maxVal, startVal, incVal);
  button->setColor(Color(red, green, blue));
  std::vector<std::string> textures;
  tokenize(textureNames, ",", textures);
  for (size_t i = 0; i < textures.size(); ++i) button->setStateTexture(minVal + static_cast<int>(i), textures[i]);
  return addComponent(button, name, box);
}

bool GuiLayoutBuilder::createTextBox(const std::string& name, const Box& box, int columns, int rows,
                                     const std::string& text, bool editable, bool wordWrap) {
  if (!mMode) return false;
  return addComponent(new TextBoxUI(box.width, box.height, columns, rows, text, editable, wordWrap), name, box);
}

bool GuiLayoutBuilder::addComponent(ConsoleComponent* component, const std::string& name, const Box& box) {
  RCPtr<ConsoleComponent> held(component);
  if (!mMode) return false;
  component->setName(name);
  component->setPosition(
      math::Position(math::Point(box.x, 0.0f, box.z), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  component->setSize(box.width, box.height);
  mMode->addComponent(held);
  return true;
}
