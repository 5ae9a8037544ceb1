#ifndef QV_WIRING_LOGICALWIRE_H
#define QV_WIRING_LOGICALWIRE_H

#include "template/Kintrovash.h"

#include <cstdint>
#include <string>
#include <vector>

class ComponentProxy;
class WiringState;
template <typename T>
class WireAttribute;
class SetAttr;

// A wire of a vehicle: from an event of one component (the source) to a
// property or action of another (the destination). A copy wire ('c')
// copies a source property into the destination property; a set wire ('s')
// assigns its constant value, and a set wire to an action fires it.
//
// Wires are values: the wiring state keeps them in a vector and copies them
// as it grows and shifts. Every look-up of a component goes through the
// parent wiring state, read-only.
class LogicalWire {
public:
  static constexpr char kCopy = 'c';
  static constexpr char kSet = 's';
  static constexpr float kMiddle = 0.5f;
  // Loaded wires pulse at a random phase in 0..kMaxLoadedCTime ms.
  static constexpr int kMaxLoadedCTime = 3000;

  // Reads one string of a component: its class name or its instance name.
  class ProxyStringFunctor {
  public:
    virtual std::string operator()(const ComponentProxy& proxy) const = 0;
  };
  class ProxyClassFunctor : public ProxyStringFunctor {
  public:
    std::string operator()(const ComponentProxy& proxy) const override;
  };
  class ProxyNameFunctor : public ProxyStringFunctor {
  public:
    std::string operator()(const ComponentProxy& proxy) const override;
  };

  // A new copy wire between two components, with a fresh wire ID.
  LogicalWire(int sourceID, int destID, WiringState* parent);
  // A wire entry of a wiring document; its parent is the wiring state that
  // is loading.
  explicit LogicalWire(const Kintrovash::List& entry);
  LogicalWire(const LogicalWire&) = default;
  LogicalWire& operator=(const LogicalWire&) = default;
  virtual ~LogicalWire();

  // The wire entry of the wiring document.
  virtual Kintrovash::List save() const;

  int getSourceCompID() const { return mSourceID; }
  void setSourceCompID(int id) { mSourceID = id; }
  int getDestCompID() const { return mDestID; }
  void setDestCompID(int id) { mDestID = id; }
  float getSourceX() const { return mSourceX; }
  float getSourceY() const { return mSourceY; }
  float getDestX() const { return mDestX; }
  float getDestY() const { return mDestY; }
  void setEndPoints(float sourceX, float sourceY, float destX, float destY);
  float getTagPosition() const { return mTagPosition; }
  // A position outside 0..1 is reported as a caller's mistake and kept.
  void setTagPosition(float position);
  int getWireType() const { return mWireType; }
  // Any type but copy empties the source property, for good.
  void setWireType(int type);
  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }
  bool hasName(const std::string& name) const { return mName == name; }
  const std::string& getSourceEvent() const { return mSourceEvent; }
  const std::string& getSourceProp() const { return mSourceProp; }
  const std::string& getDestProp() const { return mDestProp; }
  const std::string& getValue() const { return mValue; }
  void setValue(const std::string& value) { mValue = value; }
  const std::string& getDontCare() const { return mDontCare; }
  void setDontCare(const std::string& text) { mDontCare = text; }
  int getWireColor() const { return mWireColor; }
  void setWireColor(int colour) { mWireColor = colour; }
  bool isSelected() const { return mSelected; }
  void setSelected(bool selected) { mSelected = selected; }
  int getID() const { return mID; }
  void setID(int id) { mID = id; }
  int32_t getCTime() const { return mCTime; }
  void setCTime(int32_t ctime) { mCTime = ctime; }
  WiringState* getParent() const { return mParent; }

  // Each stores the name when the component has that event or property,
  // else changes nothing and answers false (logged under 'e'). A
  // destination action makes the wire a set wire.
  bool setSourceEvent(const std::string& name);
  bool setSourceProp(const std::string& name);
  bool setDestProp(const std::string& name);

  // The first candidate that no other wire of the same component uses and
  // that the component accepts; the first one when all are taken.
  bool chooseSourceEvent(const std::vector<std::string>& candidates);
  bool chooseSourceProp(const std::vector<std::string>& candidates);
  bool chooseDestProp(const std::vector<std::string>& candidates);

  // True for the filter 0, for an uncoloured wire and for its own colour.
  bool matchesWireColor(int colour) const;

  // The instance and class names of the ends; "CantFind" and the ID for a
  // component that is not there.
  std::string getSourceName() const;
  std::string getDestName() const;
  std::string getSourceClass() const;
  std::string getDestClass() const;

  // What the wire does, in the words of the message catalogue.
  std::string getWireDescription() const;

private:
  // One term of the wire entry: the field it holds and how it is carried.
  // The one list serves both the writing and the reading of an entry.
  struct Field;
  static const Field kFields[];

  const ComponentProxy* findProxy(int id) const;
  std::string proxyString(int id, const ProxyStringFunctor& functor) const;
  bool choose(const std::vector<std::string>& candidates, const WireAttribute<int>& side, int sideID,
              const WireAttribute<std::string>& attribute, const SetAttr& setter);

  int32_t mCTime = 0;
  int32_t mSourceID = 0;
  int32_t mDestID = 0;
  float mSourceX = 0.0f;
  float mSourceY = 0.0f;
  float mDestX = 0.0f;
  float mDestY = 0.0f;
  float mTagPosition = kMiddle;
  int32_t mWireType = kCopy;
  std::string mName;
  std::string mSourceEvent;
  std::string mSourceProp;
  std::string mDestProp;
  std::string mValue;
  std::string mDontCare;
  int32_t mWireColor = 0;
  bool mSelected = false;
  int32_t mID = 0;
  WiringState* mParent = nullptr;
};

#endif
