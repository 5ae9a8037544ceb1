/*
 * Carries drawing, renaming, alpha, events and hit tests from one component to the parts in
 * mParts. Events and points arrive in the coordinates the composite's own position is given in,
 * and that position is taken off before the parts see them. Part names begin with the composite's
 * name, so a rename has to go through setName to keep lookups working. A new position or size ends
 * in layoutParts, where the parts are placed again.
 */
#include "gui/CompositeComponent.h"

#include "event/Event.h"
#include "gui/GuiMode.h"
#include "util/ErrorLog.h"

void CompositeComponent::drawSelf() {
  for (const RCPtr<EmbeddedComponent>& part : mParts) part->draw();
}

ConsoleComponent* CompositeComponent::componentWithName(const std::string& name) {
  return CompositeComponent::componentWithNameConst(name);
}

ConsoleComponent* CompositeComponent::componentWithNameConst(const std::string& name) {
  for (const RCPtr<EmbeddedComponent>& part : mParts) {
    // The caller gets the composite, not the part that matched, so a part's name leads to the
    // object that routes its events.
    if (part->getComponent()->componentWithNameConst(name) != nullptr) return this;
  }
  return ConsoleComponent::componentWithName(name);
}

void CompositeComponent::setName(const std::string& name) {
  const size_t oldlen = getName().size();
  for (const RCPtr<EmbeddedComponent>& part : mParts) {
    ConsoleComponent* component = part->getComponent();
    const std::string oldname = component->getName();
    if (oldname.size() <= oldlen || oldname.at(oldlen) != '.') {
      ErrorLog::suspend("CompositeComponent", __LINE__, "oldname.at(oldlen) == '.'");
    }
    // The rest keeps its dot: renaming "list" to "menu" cuts "list.bar" at 4 and gives "menu.bar".
    // Parts added while the composite has no name are called ".bar", and the same cut at 0
    // completes them.
    const std::string rest = oldname.size() > oldlen ? oldname.substr(oldlen) : std::string();
    component->setName(name + rest);
    component->setEventTarget(name);
  }
  ConsoleComponent::setName(name);
}

bool CompositeComponent::handleComponentEvent(const Event& event) {
  // Parts address their own events to the composite, so these must not be sent back down to them.
  if (namesEqual(event.target, getName())) return false;
  Event copy(event);
  float x = getPosition().point().x;
  float y = getPosition().point().z;
  guiUnitsToPixels(x, y);
  // Only the copy is shifted, so the caller's event keeps its coordinates. The unsigned
  // subtraction wraps where a signed one could overflow.
  copy.x = static_cast<int>(static_cast<unsigned>(copy.x) - static_cast<unsigned>(gui::truncateToInt(x)));
  copy.y = static_cast<int>(static_cast<unsigned>(copy.y) - static_cast<unsigned>(gui::truncateToInt(y)));
  if (!copy.target.empty()) {
    for (const RCPtr<EmbeddedComponent>& part : mParts) {
      ConsoleComponent* component = part->getComponent();
      if (component->componentWithNameConst(copy.target) == nullptr) continue;
      component->handleComponentEvent(copy);
      // A targeted event counts as handled once its part is found, whatever the part returned.
      return true;
    }
    return false;
  }
  for (const RCPtr<EmbeddedComponent>& part : mParts) {
    if (part->getComponent()->handleComponentEvent(copy)) return true;
  }
  return false;
}

void CompositeComponent::setPosition(const math::Position& position) {
  ConsoleComponent::setPosition(position);
  layoutParts();
}

void CompositeComponent::setSize(float width, float height) {
  ConsoleComponent::setSize(width, height);
  layoutParts();
}

void CompositeComponent::setAlpha(float alpha) {
  ConsoleComponent::setAlpha(alpha);
  for (const RCPtr<EmbeddedComponent>& part : mParts) part->getComponent()->setAlpha(alpha);
}

std::string CompositeComponent::componentAt(float x, float y) {
  float localX = x;
  float localY = y;
  toLocal(localX, localY);
  // Parts are asked before the composite's own rectangle, so one reaching outside it can still be
  // hit. Where two overlap, the one added first answers.
  for (const RCPtr<EmbeddedComponent>& part : mParts) {
    std::string name = part->getComponent()->componentNameAt(localX, localY);
    if (!name.empty()) return name;
  }
  return ConsoleComponent::componentAt(x, y);
}

void CompositeComponent::addComponent(const std::string& partName, EmbeddedComponent* part) {
  if (part == nullptr) return;
  mParts.emplace_back(part);
  part->getComponent()->setName(getName() + "." + partName);
  part->getComponent()->setEventTarget(getName());
}

CompositeComponent::Parts::iterator CompositeComponent::partNamed(const std::string& partName) {
  const std::string fullName = getName() + "." + partName;
  // Names are not checked for duplicates when added; the earliest match is the one found or
  // removed.
  for (auto it = mParts.begin(); it != mParts.end(); ++it) {
    if (namesEqual((*it)->getComponent()->getName(), fullName)) return it;
  }
  return mParts.end();
}

void CompositeComponent::removeComponent(const std::string& partName) {
  auto it = partNamed(partName);
  if (it != mParts.end()) mParts.erase(it);
}

EmbeddedComponent* CompositeComponent::findPartByName(const std::string& partName) {
  auto it = partNamed(partName);
  return it != mParts.end() ? it->get() : nullptr;
}

EmbeddedComponent* CompositeComponent::findPart(const RCPtr<ConsoleComponent>& component) {
  for (const RCPtr<EmbeddedComponent>& part : mParts) {
    // Compares the object itself, so a part is found whatever its name.
    if (part->getComponent() == component.get()) return part.get();
  }
  return nullptr;
}

void CompositeComponent::layoutParts() {
  for (const RCPtr<EmbeddedComponent>& part : mParts) part->place(*this);
}
