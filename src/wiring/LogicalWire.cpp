/*
 * Loads, saves, edits and describes a single wire. The kFields table drives both the constructor
 * that reads an entry and save(), so a term is added in one place and its kind and carriage decide
 * how each direction treats it. Names, classes and the checks in the setters go through findProxy
 * to the parent wiring state, so they depend on that state already holding the components. The
 * choose methods share one search over the parent's wires and store their pick through a setter
 * that may refuse it.
 */
#include "wiring/LogicalWire.h"

#include "util/ErrorLog.h"
#include "util/HandlerRegistry.h"
#include "util/XMsg.h"
#include "wiring/ComponentProperty.h"
#include "wiring/ComponentProxy.h"
#include "wiring/WireQueries.h"
#include "wiring/WiringKeys.h"
#include "wiring/WiringState.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kCantFind = "CantFind";

// The result runs from 0 to kMaxLoadedCTime inclusive, the top value coming only from a draw of
// RAND_MAX. With a RAND_MAX of 32767, a draw of 16384 gives 16384 * 3000 / 32767, which truncates
// to 1500.
int randomLoadedCTime() {
  // Scaled in 64 bits: RAND_MAX * 3000 does not fit an int.
  return static_cast<int>(static_cast<long long>(std::rand()) * LogicalWire::kMaxLoadedCTime / RAND_MAX);
}

}  // namespace

// A row of the table. Its kind tells which of the four member pointers is set; the other three
// stay null, so code must switch on the kind before it dereferences one.
struct LogicalWire::Field {
  enum Kind { Text, Letter, Integer, Number, Derived };
  enum Carried {
    Both,            // written, and read back into its field
    BothUnlessZero,  // written only when not 0; a missing term reads as 0
    WrittenOnly,     // for the entry's readers (the code generator); loading ignores it
  };

  constexpr Field(const char* key, std::string LogicalWire::*field) : key(key), kind(Text), text(field) {}
  constexpr Field(const char* key, int32_t LogicalWire::*field, Kind kind = Integer, Carried carried = Both)
      : key(key), kind(kind), carried(carried), integer(field) {}
  constexpr Field(const char* key, float LogicalWire::*field) : key(key), kind(Number), number(field) {}
  // A derived term is computed by a getter and has no field to be read into, so it is always
  // WrittenOnly.
  constexpr Field(const char* key, std::string (LogicalWire::*field)() const)
      : key(key), kind(Derived), carried(WrittenOnly), derived(field) {}

  const char* key;
  Kind kind;
  Carried carried = Both;
  std::string LogicalWire::*text = nullptr;
  int32_t LogicalWire::*integer = nullptr;  // the character code of a Letter
  float LogicalWire::*number = nullptr;
  std::string (LogicalWire::*derived)() const = nullptr;
};

// The entry's terms in the order written. A loaded wire's creation time is
// not read back: loaded wires pulse out of step with each other.
const LogicalWire::Field LogicalWire::kFields[] = {
    {WiringKeys::kName, &LogicalWire::mName},
    {WiringKeys::kWireType, &LogicalWire::mWireType, Field::Letter},
    {WiringKeys::kSourceObj, &LogicalWire::getSourceName},
    {WiringKeys::kDestObj, &LogicalWire::getDestName},
    {WiringKeys::kSourceEvent, &LogicalWire::mSourceEvent},
    {WiringKeys::kDestProp, &LogicalWire::mDestProp},
    {WiringKeys::kSourceProp, &LogicalWire::mSourceProp},
    {WiringKeys::kValue, &LogicalWire::mValue},
    {WiringKeys::kSourceID, &LogicalWire::mSourceID},
    {WiringKeys::kDestID, &LogicalWire::mDestID},
    {WiringKeys::kSourceX, &LogicalWire::mSourceX},
    {WiringKeys::kSourceY, &LogicalWire::mSourceY},
    {WiringKeys::kDestX, &LogicalWire::mDestX},
    {WiringKeys::kDestY, &LogicalWire::mDestY},
    {WiringKeys::kId, &LogicalWire::mID},
    {WiringKeys::kCTime, &LogicalWire::mCTime, Field::Integer, Field::WrittenOnly},
    {WiringKeys::kDontCare, &LogicalWire::mDontCare},
    {WiringKeys::kWireColor, &LogicalWire::mWireColor, Field::Integer, Field::BothUnlessZero},
};

std::string LogicalWire::ProxyClassFunctor::operator()(const ComponentProxy& proxy) const {
  return proxy.getClassName();
}

std::string LogicalWire::ProxyNameFunctor::operator()(const ComponentProxy& proxy) const { return proxy.getName(); }

LogicalWire::LogicalWire(int sourceID, int destID, WiringState* parent)
    : mSourceID(sourceID), mDestID(destID), mID(nextUniqueId()), mParent(parent) {}

// Terms are read in table order over the members' default initialisers. A new row needs no code
// here as long as its kind is one of those handled below.
LogicalWire::LogicalWire(const Kintrovash::List& entry) {
  for (const Field& field : kFields) {
    if (field.carried == Field::WrittenOnly) continue;
    switch (field.kind) {
      case Field::Text:
        entry.getString(field.key, this->*field.text);
        break;
      case Field::Letter: {
        // The first character of the text; 0 when it is empty or missing.
        std::string letter;
        entry.getString(field.key, letter);
        // Going through unsigned char keeps codes above 127 positive. The letter 'c' is held as
        // 99; an empty or missing type becomes 0, which is not kCopy, so such a wire counts as no
        // copy wire.
        this->*field.integer = letter.empty() ? 0 : static_cast<unsigned char>(letter[0]);
        break;
      }
      case Field::Integer:
        entry.getInt(field.key, this->*field.integer);
        break;
      case Field::Number:
        entry.getFloat(field.key, this->*field.number);
        break;
      // Derived rows are WrittenOnly and were skipped above; the case only keeps the switch
      // complete.
      case Field::Derived:
        break;
    }
  }
  // Selection and tag position are not terms of the entry, so a loaded wire starts unselected with
  // its tag in the middle.
  mSelected = false;
  mTagPosition = kMiddle;
  // The entry does not name its parent, so the loading state must be set before any wire is built
  // from an entry; a null one is reported.
  mParent = WiringState::getLoadingState();
  if (mParent == nullptr) ErrorLog::suspend("LogicalWire", __LINE__, "parent");
  mCTime = randomLoadedCTime();
}

LogicalWire::~LogicalWire() = default;

// Writes every row, including the WrittenOnly ones that loading skips. The two end names are
// looked up at this moment, so the parent must be set and still hold the components, or the entry
// gets CantFind texts instead.
Kintrovash::List LogicalWire::save() const {
  Kintrovash::List entry;
  for (const Field& field : kFields) {
    switch (field.kind) {
      case Field::Text:
        entry.addString(field.key, this->*field.text);
        break;
      case Field::Letter:
        entry.addChar(field.key, static_cast<char>(this->*field.integer));
        break;
      case Field::Integer:
        // Only the wire colour is BothUnlessZero: colour 0 leaves no term, colour 5 is written.
        // Other integers are written even when 0.
        if (field.carried != Field::BothUnlessZero || this->*field.integer != 0) {
          entry.addInt(field.key, this->*field.integer);
        }
        break;
      case Field::Number:
        entry.addFloat(field.key, this->*field.number);
        break;
      case Field::Derived:
        entry.addString(field.key, (this->*field.derived)());
        break;
    }
  }
  return entry;
}

void LogicalWire::setEndPoints(float sourceX, float sourceY, float destX, float destY) {
  mSourceX = sourceX;
  mSourceY = sourceY;
  mDestX = destX;
  mDestY = destY;
}

void LogicalWire::setTagPosition(float position) {
  // The condition is a negated range test so that NaN is reported too: both comparisons are false
  // for it, and a test for below 0 or above 1 would let it pass.
  if (!(position >= 0.0f && position <= 1.0f)) ErrorLog::suspend("LogicalWire", __LINE__, "false");
  mTagPosition = position;
}

void LogicalWire::setWireType(int type) {
  mWireType = type;
  if (type != kCopy) mSourceProp.clear();
}

const ComponentProxy* LogicalWire::findProxy(int id) const {
  if (mParent == nullptr) return nullptr;
  // The read-only look-up: asking about a wire changes nothing.
  return static_cast<const WiringState*>(mParent)->getProxyByID(id);
}

// A missing component yields a readable text instead of a failure: ID 12 without a proxy gives
// "CantFind12". Callers therefore cannot tell from the string type alone that the look-up failed.
std::string LogicalWire::proxyString(int id, const ProxyStringFunctor& functor) const {
  if (mParent == nullptr) ErrorLog::suspend("LogicalWire", __LINE__, "parent != NULL");
  const ComponentProxy* proxy = findProxy(id);
  return proxy != nullptr ? functor(*proxy) : kCantFind + std::to_string(id);
}

std::string LogicalWire::getSourceName() const { return proxyString(mSourceID, ProxyNameFunctor()); }
std::string LogicalWire::getDestName() const { return proxyString(mDestID, ProxyNameFunctor()); }
std::string LogicalWire::getSourceClass() const { return proxyString(mSourceID, ProxyClassFunctor()); }
std::string LogicalWire::getDestClass() const { return proxyString(mDestID, ProxyClassFunctor()); }

bool LogicalWire::setSourceEvent(const std::string& name) {
  const ComponentProxy* source = findProxy(mSourceID);
  // Index 0 is a valid event; only a negative index means that the component lacks it.
  if (source != nullptr && source->getEventIndex(name) >= 0) {
    mSourceEvent = name;
    return true;
  }
  if (ErrorLog::isEnabled('e')) {
    // When the component itself is missing, getSourceClass() puts CantFind and the ID into this
    // line.
    ErrorLog::printString("LogicalWire::setSourceEvent(" + name + "): component " + getSourceClass() +
                          " has no such event");
  }
  return false;
}

bool LogicalWire::setSourceProp(const std::string& name) {
  const ComponentProxy* source = findProxy(mSourceID);
  if (source != nullptr && source->findProperty(name) != nullptr) {
    mSourceProp = name;
    return true;
  }
  if (ErrorLog::isEnabled('e')) {
    ErrorLog::printString("LogicalWire::setSourceProp(" + name + "): component " + getSourceClass() +
                          " has no such property");
  }
  return false;
}

bool LogicalWire::setDestProp(const std::string& name) {
  const ComponentProxy* dest = findProxy(mDestID);
  const ComponentProperty* property = dest != nullptr ? dest->findProperty(name) : nullptr;
  if (property == nullptr) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("LogicalWire::setDestProp(" + name + "): component " + getDestClass() +
                            " has no such property");
    }
    return false;
  }
  mDestProp = name;
  // An action takes no copied value, so the wire becomes a set wire, and setWireType also empties
  // the source property. A source property chosen before an action is therefore lost. An ordinary
  // property leaves the type as it was, even if an earlier action had made it a set wire.
  if (property->isAction()) setWireType(kSet);
  return true;
}

// Tries the candidates in order, skipping those taken by other wires on the same side of the
// component. With candidates A, B and C and A taken, B is tried first, and C only if the setter
// refuses B. An empty list answers false and leaves the wire unchanged.
bool LogicalWire::choose(const std::vector<std::string>& candidates, const WireAttribute<int>& side, int sideID,
                         const WireAttribute<std::string>& attribute, const SetAttr& setter) {
  // The empty string is a placeholder that setAttrValue replaces for each candidate. Passing this
  // wire excludes it from the search, so that its own present value does not count as taken.
  OtherWireConnectsCompAttr used(WireMatches<int>(&side, sideID), WireMatches<std::string>(&attribute, ""), this);
  if (candidates.empty()) return false;
  // A lone candidate needs no search: taken or not, the fallback at the end would pick it anyway.
  if (candidates.size() == 1) return setter(*this, candidates[0]);
  const WiringState* parent = mParent;
  for (const std::string& candidate : candidates) {
    used.setAttrValue(candidate);
    bool taken = false;
    const int count = parent != nullptr ? parent->getWireCount() : 0;
    for (int i = 0; i < count && !taken; ++i) taken = used(parent->getWire(i));
    if (!taken && setter(*this, candidate)) return true;
  }
  // Reached when each candidate was taken or refused. Sharing is accepted then, but the setter can
  // still refuse, and its answer is the result.
  return setter(*this, candidates[0]);
}

bool LogicalWire::chooseSourceEvent(const std::vector<std::string>& candidates) {
  return choose(candidates, WireSourceCompID(), mSourceID, WireSourceEvent(), SetSourceEvent());
}

bool LogicalWire::chooseSourceProp(const std::vector<std::string>& candidates) {
  return choose(candidates, WireSourceCompID(), mSourceID, WireSourceProp(), SetSourceProp());
}

bool LogicalWire::chooseDestProp(const std::vector<std::string>& candidates) {
  return choose(candidates, WireDestCompID(), mDestID, WireDestProp(), SetDestProp());
}

bool LogicalWire::matchesWireColor(int colour) const { return colour == 0 || mWireColor == 0 || mWireColor == colour; }

// Picks one of three catalogue texts: copy for a copy wire, fire for any other wire whose
// destination is an action, set for the rest. A missing destination component or property also
// ends up as set. All the arguments are passed whichever text is picked.
std::string LogicalWire::getWireDescription() const {
  const char* key = "WIRE_DESC_COPY";
  if (mWireType != kCopy) {
    const ComponentProxy* dest = findProxy(mDestID);
    const ComponentProperty* property = dest != nullptr ? dest->findProperty(mDestProp) : nullptr;
    key = property != nullptr && property->isAction() ? "WIRE_DESC_FIRE" : "WIRE_DESC_SET";
  }
  const std::string sourceName = getSourceName();
  const std::string destName = getDestName();
  return XMsg(key, xarg("scomp", sourceName), xarg("event", mSourceEvent), xarg("sprop", mSourceProp),
              xarg("dcomp", destName), xarg("dprop", mDestProp), xarg("value", mValue))
      .str();
}
