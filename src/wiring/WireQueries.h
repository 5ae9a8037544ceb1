#ifndef QV_WIRING_WIREQUERIES_H
#define QV_WIRING_WIREQUERIES_H

#include "wiring/LogicalWire.h"

#include <string>

// Small function objects that ask questions of wires: read one attribute,
// compare it with a value, test whether another wire uses an attribute of
// the same component, and set an attribute from a text.

// One attribute of a wire.
template <typename T>
class WireAttribute {
public:
  virtual T operator()(const LogicalWire& wire) const = 0;
};

// True when the wire's attribute equals the value; texts compare exactly.
template <typename T>
class WireMatches {
public:
  WireMatches(const WireAttribute<T>* attribute, const T& value) : mAttribute(attribute), mValue(value) {}
  virtual bool operator()(const LogicalWire& wire) const { return (*mAttribute)(wire) == mValue; }
  void setValue(const T& value) { mValue = value; }

private:
  const WireAttribute<T>* mAttribute;
  T mValue;
};

// A wire on the given component whose attribute has the given value; the
// attribute is read only when the component matches.
class WireConnectsCompAttr {
public:
  WireConnectsCompAttr(const WireMatches<int>& component, const WireMatches<std::string>& attribute)
      : mComponent(component), mAttribute(attribute) {}
  virtual bool operator()(const LogicalWire& wire) const { return mComponent(wire) && mAttribute(wire); }
  virtual void setAttrValue(const std::string& value) { mAttribute.setValue(value); }

private:
  WireMatches<int> mComponent;
  WireMatches<std::string> mAttribute;
};

// The same, for every wire but those named like the reference wire.
class OtherWireConnectsCompAttr : public WireConnectsCompAttr {
public:
  OtherWireConnectsCompAttr(const WireMatches<int>& component, const WireMatches<std::string>& attribute,
                            const LogicalWire* reference)
      : WireConnectsCompAttr(component, attribute), mReference(reference) {}
  bool operator()(const LogicalWire& wire) const override {
    return !wire.hasName(mReference->getName()) && WireConnectsCompAttr::operator()(wire);
  }

private:
  const LogicalWire* mReference;
};

// Sets one attribute of a wire from a text; whether the wire took it.
class SetAttr {
public:
  virtual bool operator()(LogicalWire& wire, const std::string& text) const = 0;
};

class WireSourceCompID : public WireAttribute<int> {
public:
  int operator()(const LogicalWire& wire) const override { return wire.getSourceCompID(); }
};
class WireDestCompID : public WireAttribute<int> {
public:
  int operator()(const LogicalWire& wire) const override { return wire.getDestCompID(); }
};
class WireSourceEvent : public WireAttribute<std::string> {
public:
  std::string operator()(const LogicalWire& wire) const override { return wire.getSourceEvent(); }
};
class WireSourceProp : public WireAttribute<std::string> {
public:
  std::string operator()(const LogicalWire& wire) const override { return wire.getSourceProp(); }
};
class WireDestProp : public WireAttribute<std::string> {
public:
  std::string operator()(const LogicalWire& wire) const override { return wire.getDestProp(); }
};

class SetSourceEvent : public SetAttr {
public:
  bool operator()(LogicalWire& wire, const std::string& text) const override { return wire.setSourceEvent(text); }
};
class SetSourceProp : public SetAttr {
public:
  bool operator()(LogicalWire& wire, const std::string& text) const override { return wire.setSourceProp(text); }
};
class SetDestProp : public SetAttr {
public:
  bool operator()(LogicalWire& wire, const std::string& text) const override { return wire.setDestProp(text); }
};

#endif
