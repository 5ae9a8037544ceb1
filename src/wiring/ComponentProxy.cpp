/*
 * Builds components from catalogue prototypes and saved entries, writes them back, and answers
 * what the wiring asks about their properties and events. A prototype is filled through the
 * setters. A saved component takes its identity and place from its entry, copies the class data
 * from the prototype found through ComponentCatalog, and then lays the stored initial values over
 * the copied properties. Stored names the class no longer has go to the Obsolete record.
 * Properties and events are addressed by their index in the vectors or by a linear search for the
 * name.
 */
#include "wiring/ComponentProxy.h"

#include "util/ErrorLog.h"
#include "util/HandlerRegistry.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
#include "wiring/ComponentCatalog.h"
#include "wiring/IceName.h"
#include "wiring/InvalidComponent.h"
#include "wiring/Obsolete.h"
#include "wiring/WiringKeys.h"

#include <cstdlib>

namespace {

// A fresh proxy has room for this many properties and events.
constexpr size_t kReserved = 5;

// The condition both getProperty overloads test, as text for ErrorLog::suspend.
const char* const kBadPropertyIndex = "(0 <= n) && (n < static_cast<int>(mProperties.size()))";

// The value starts at 0, which is the answer if getFloat stores nothing.
float floatOf(const Kintrovash::List& entry, const char* key) {
  float value = 0.0f;
  entry.getFloat(key, value);
  return value;
}

}  // namespace

// Draws a new ID, unlike the constructor below, which keeps the ID stored in the entry.
ComponentProxy::ComponentProxy() {
  mProperties.reserve(kReserved);
  mEvents.reserve(kReserved);
  assignNewID();
}

ComponentProxy::ComponentProxy(const Kintrovash::List& entry, Obsolete& obsolete) {
  entry.getString(WiringKeys::kName, mName);
  entry.getString(WiringKeys::kClass, mClassName);
  Kintrovash::List position;
  entry.getList(WiringKeys::kPosition, position);
  mX = floatOf(position, WiringKeys::kX);
  mY = floatOf(position, WiringKeys::kY);
  mPanelX = floatOf(entry, WiringKeys::kPanelX);
  mPanelY = floatOf(entry, WiringKeys::kPanelY);
  entry.getInt(WiringKeys::kId, mID);
  // A component read back has its tile in the panel; "placed" is not read.
  mPlaced = true;

  // Nothing from the class can be filled in without its prototype, so the loss is reported and the
  // throw ends construction; the caller gets no half-built proxy.
  const ComponentProxy* prototype = ComponentCatalog::lookupProxy(mClassName);
  if (prototype == nullptr) {
    obsolete.reportMissingComponent(mClassName);
    throw InvalidComponent(mClassName);
  }
  // Class data comes from the prototype even where the entry holds a copy: toDictionary writes the
  // priority, but the stored one is not read. The properties must be copied before the stored
  // values are applied, because findProperty searches mProperties.
  mDescription = prototype->mDescription;
  mTextureName = prototype->mTextureName;
  mPointCost = prototype->mPointCost;
  mPriority = prototype->mPriority;
  mProperties = prototype->mProperties;
  mEvents = prototype->mEvents;

  // Stored event names are only checked. mEvents keeps the prototype's list, so an event missing
  // from the class is reported and not restored.
  Kintrovash::List events;
  entry.getList(WiringKeys::kEvents, events);
  for (auto it = events.beginStrings(); it != events.endStrings(); it.next()) {
    const std::string name = it.getString();
    if (getEventIndex(name) < 0) obsolete.reportMissingEvent(mClassName, name);
  }
  Kintrovash::List properties;
  entry.getList(WiringKeys::kProperties, properties);
  for (auto it = properties.beginLists(); it != properties.endLists(); it.next()) {
    const Kintrovash::List stored = it.getList();
    std::string name;
    stored.getString(WiringKeys::kName, name);
    if (ComponentProperty* property = findProperty(name)) {
      // Overwrites the prototype's initial value in this copy only; the prototype itself is const
      // and stays as it was.
      property->fromDictionary(stored);
    } else {
      obsolete.reportMissingProperty(mClassName, name);
    }
  }
}

// The reference points into mProperties and is invalid once setPropertyStrings replaces them.
// After a bad index it refers to one static object shared by all proxies, which the next bad index
// resets.
ComponentProperty& ComponentProxy::getProperty(int n) {
  if (0 <= n && n < static_cast<int>(mProperties.size())) return mProperties[static_cast<size_t>(n)];
  ErrorLog::suspend("ComponentProxy", __LINE__, kBadPropertyIndex);
  // Whatever a caller did to it last time is undone.
  static ComponentProperty sNone;
  sNone = ComponentProperty();
  return sNone;
}

const ComponentProperty& ComponentProxy::getProperty(int n) const {
  if (0 <= n && n < static_cast<int>(mProperties.size())) return mProperties[static_cast<size_t>(n)];
  ErrorLog::suspend("ComponentProxy", __LINE__, kBadPropertyIndex);
  static const ComponentProperty sNone;
  return sNone;
}

Kintrovash::List ComponentProxy::toDictionary() const {
  Kintrovash::List entry;
  entry.addString(WiringKeys::kName, mName);
  entry.addString(WiringKeys::kClass, mClassName);
  entry.addChar(WiringKeys::kType, getTypeLetter());
  Kintrovash::List position;
  position.addFloat(WiringKeys::kX, mX);
  position.addFloat(WiringKeys::kY, mY);
  entry.addList(WiringKeys::kPosition, position);
  entry.addBool(WiringKeys::kPlaced, mPlaced);
  entry.addFloat(WiringKeys::kPanelX, mPanelX);
  entry.addFloat(WiringKeys::kPanelY, mPanelY);
  entry.addInt(WiringKeys::kId, mID);
  entry.addInt(WiringKeys::kPriority, mPriority);
  Kintrovash::List properties;
  for (const ComponentProperty& property : mProperties) {
    // Properties of unknown type are left out, so a description that failed before its type was
    // read leaves no trace in the document.
    if (!property.isUnknownType()) properties.addList(property.getName(), property.toDictionary());
  }
  entry.addList(WiringKeys::kProperties, properties);
  Kintrovash::List events;
  // All events go in under the same key; the reading constructor walks them as a sequence of
  // strings instead of looking them up by key.
  for (const std::string& event : mEvents) events.addString(WiringKeys::kName, event);
  entry.addList(WiringKeys::kEvents, events);
  return entry;
}

// Blanks separate the descriptions, so none may contain one. An element is added before it is
// parsed and stays even if parsing fails, which keeps property indices equal to positions in the
// list.
void ComponentProxy::setPropertyStrings(const std::string& list) {
  std::vector<std::string> words;
  tokenize(list, " ", words);
  mProperties.clear();
  for (const std::string& word : words) {
    mProperties.emplace_back();
    mProperties.back().readProperty(word);
  }
}

// Unlike a bad property, a bad name takes no slot: "fire 2x hit" gives fire index 0 and hit index
// 1.
void ComponentProxy::setEventNames(const std::string& list) {
  std::vector<std::string> words;
  tokenize(list, " ", words);
  mEvents.clear();
  for (const std::string& word : words) {
    // The generated vehicle code uses event names as member names.
    if (!isIceIdentifier(word)) {
      ErrorLog::printWarning("ComponentProxy::setEventNames(%s): invalid event name dropped\n", word.c_str());
      continue;
    }
    mEvents.push_back(word);
  }
}

void ComponentProxy::setPointCost(int cost) {
  // A class's script gives the cost: a bad one is its author's fault, not
  // a reason to stop the game.
  if (!(cost >= 0)) {
    ErrorLog::printError("ComponentProxy::setPointCost(%d): newPointCost >= 0 failed for %s\n", cost,
                         mClassName.c_str());
  }
  mPointCost = cost;
}

// Setting the panel position also marks the component as placed. clearPlaced takes back the flag
// only and leaves the coordinates.
void ComponentProxy::setPanelPosition(float x, float y) {
  mPanelX = x;
  mPanelY = y;
  mPlaced = true;
}

void ComponentProxy::assignNewID() {
  mID = nextUniqueId();
}

const std::string& ComponentProxy::getEventNum(int n) const {
  if (n >= 0 && n < static_cast<int>(mEvents.size())) return mEvents[static_cast<size_t>(n)];
  ErrorLog::printError("ComponentProxy::getEventNum(%d): Index probably invalid (this proxy has only %u events).\n",
                       n, static_cast<unsigned>(mEvents.size()));
  // Static, because the function returns a reference that must outlive the call.
  static const std::string sNoName;
  return sNoName;
}

// Answers the first match, or -1 when the name is absent, which the reading constructor takes as a
// missing event.
int ComponentProxy::getEventIndex(const std::string& name) const {
  for (size_t i = 0; i < mEvents.size(); ++i) {
    if (mEvents[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// The first property of that name wins. The pointer lasts only until the property list is
// replaced.
ComponentProperty* ComponentProxy::findProperty(const std::string& name) {
  for (ComponentProperty& property : mProperties) {
    if (property.getName() == name) return &property;
  }
  return nullptr;
}

const ComponentProperty* ComponentProxy::findProperty(const std::string& name) const {
  // Casting const away is sound here because the other overload only searches and changes nothing.
  return const_cast<ComponentProxy*>(this)->findProperty(name);
}

// A count, not a bound for getProperty: with three properties and the middle one hidden it answers
// 2, yet the last one still has index 2.
int ComponentProxy::getNumVisibleProperties() const {
  int count = 0;
  for (const ComponentProperty& property : mProperties) {
    if (!property.isUnknownType()) ++count;
  }
  return count;
}

bool ComponentProxy::hasWritableProperty() const {
  for (const ComponentProperty& property : mProperties) {
    if (property.isWritable()) return true;
  }
  return false;
}

// This proxy is the source and the other the target. Only the target property has to be writable,
// so a read-only source will do; the first pair with matching types settles it.
bool ComponentProxy::canWireCopyTo(const ComponentProxy& other) const {
  for (const ComponentProperty& to : other.mProperties) {
    if (!to.isWritable()) continue;
    for (const ComponentProperty& from : mProperties) {
      if (from.getDataType().canCopyTo(to.getDataType())) return true;
    }
  }
  return false;
}

std::string ComponentProxy::getDescriptionText() const {
  std::string text = XMsg("COMP_DESC", xarg("name", mName)).str();
  // Every property is looked at: counting only up to the number of visible
  // ones would miss the last of them behind a hidden one.
  for (const ComponentProperty& property : mProperties) {
    if (property.isConfigurable()) {
      const std::string prop = property.getDescriptionText();
      // The text so far goes in as "prev", so the catalogue entry decides how old and new parts
      // are joined. Two configurable properties wrap the COMP_DESC text twice.
      text = XMsg("COMP_DESC_ADDPROP", xarg("prev", text), xarg("prop", prop)).str();
    }
  }
  return text;
}
