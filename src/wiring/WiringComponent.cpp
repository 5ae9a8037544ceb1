/*
 * Builds a record from a component's proxy and keeps such records in an owning list. Properties
 * are copied once, at construction, while names, position and type letter are read from the proxy
 * on each call, so toDictionary shows a later rename but not a later property change.
 */
#include "wiring/WiringComponent.h"

#include "util/ErrorLog.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/WiringKeys.h"

WiringComponent::WiringComponent(ComponentProxy* proxy) : mProxy(proxy) {
  if (mProxy == nullptr) return;
  for (int i = 0; i < mProxy->getNumProperties(); ++i) {
    const ComponentProperty& property = mProxy->getProperty(i);
    // Skipped before any of the three pushes, so the lists stay equally long; with property 1 of
    // 0..2 unknown, the proxy's property 2 becomes entry 1 here.
    if (property.isUnknownType()) continue;
    mPropertyNames.push_back(property.getName());
    mPropertyTypes.emplace_back(1, property.getDataType().getLetter());
    mPropertyValues.push_back(property.getInitialValue());
  }
}

std::string WiringComponent::getName() const {
  return mProxy != nullptr ? mProxy->getName() : std::string();
}

std::string WiringComponent::getClassName() const {
  return mProxy != nullptr ? mProxy->getClassName() : std::string();
}

float WiringComponent::getX() const {
  return mProxy != nullptr ? mProxy->getX() : 0.0f;
}

float WiringComponent::getY() const {
  return mProxy != nullptr ? mProxy->getY() : 0.0f;
}

char WiringComponent::getType() const {
  return mProxy != nullptr ? mProxy->getTypeLetter() : '\0';
}

const std::string& WiringComponent::entryOf(const std::vector<std::string>& list, int n) {
  // Static, so the returned reference stays valid after the call.
  static const std::string sNone;
  return n >= 0 && n < static_cast<int>(list.size()) ? list[static_cast<size_t>(n)] : sNone;
}

Kintrovash::List WiringComponent::toDictionary() const {
  Kintrovash::List entry;
  entry.addString(WiringKeys::kCompName, getName());
  entry.addString(WiringKeys::kClass, getClassName());
  Kintrovash::List position;
  // Coordinates are stored as text with six decimals: 1.5 becomes "1.500000".
  position.addString(WiringKeys::kX, ErrorLog::formatString("%f", static_cast<double>(getX())));
  position.addString(WiringKeys::kY, ErrorLog::formatString("%f", static_cast<double>(getY())));
  entry.addList(WiringKeys::kPosition, position);
  Kintrovash::List properties;
  for (size_t i = 0; i < mPropertyNames.size(); ++i) {
    Kintrovash::List property;
    property.addString(WiringKeys::kPropName, mPropertyNames[i]);
    property.addString(WiringKeys::kType, mPropertyTypes[i]);
    property.addString(WiringKeys::kInitialValueText, mPropertyValues[i]);
    properties.addList(property);
  }
  entry.addList(WiringKeys::kProperties, properties);
  return entry;
}

WiringComponent& WiringComponentList::addPhysicalComponent(float x, float y, char facing) {
  auto* proxy = new PhysicalProxy();
  proxy->setFacing(facing);
  proxy->setPosition(x, y);
  // The record takes ownership of the raw proxy.
  mComponents.push_back(std::make_unique<WiringComponent>(proxy));
  // The record lives on the heap, so this reference survives growth of the vector and ends only
  // when the record is removed.
  return *mComponents.back();
}

WiringComponent* WiringComponentList::find(const std::string& name) const {
  for (const auto& component : mComponents) {
    if (component->getProxy() != nullptr && component->getProxy()->getName() == name) return component.get();
  }
  return nullptr;
}

bool WiringComponentList::remove(const std::string& name) {
  for (auto it = mComponents.begin(); it != mComponents.end(); ++it) {
    if ((*it)->getProxy() != nullptr && (*it)->getProxy()->getName() == name) {
      // Destroys the record with its proxy and invalidates the iterator, hence the immediate
      // return; a second record of that name stays, and later indices drop by one.
      mComponents.erase(it);
      return true;
    }
  }
  return false;
}

WiringComponent* WiringComponentList::get(int index) const {
  return index >= 0 && index < size() ? mComponents[static_cast<size_t>(index)].get() : nullptr;
}
