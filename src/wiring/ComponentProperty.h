#ifndef QV_WIRING_COMPONENTPROPERTY_H
#define QV_WIRING_COMPONENTPROPERTY_H

#include "template/Kintrovash.h"
#include "wiring/PropertyDataType.h"

#include <cstdint>
#include <string>

// One property a component class declares, parsed from its description
// string name/type/controller[/value[/min/max[/smallStep[/largeStep]]]]:
// what the property editor shows for it, the value the description gives,
// the initial value the player chose, the range and the two step sizes of
// the value controls.
//
// Controller letters: 'a' angle, 's' slider, 'g' range, 't' edit field,
// 'c' button, 'o' colour picker; 'n' none (hidden) and 'r' none, read-only.
// Wires may write every property but the read-only ones.
class ComponentProperty {
public:
  // The mark before a description's value that keeps the property out of
  // the property editor: the player sets no initial value for it.
  static constexpr const char* kNoInitMark = "$!$";

  ComponentProperty() = default;
  // Parses the description as readProperty does; the result is not kept.
  explicit ComponentProperty(const std::string& description);
  virtual ~ComponentProperty() = default;
  ComponentProperty(const ComponentProperty&) = default;
  ComponentProperty& operator=(const ComponentProperty&) = default;
  bool operator==(const ComponentProperty& other) const;
  bool operator!=(const ComponentProperty& other) const { return !(*this == other); }

  // Parses one description into this property. False, with the reason
  // logged, when it is incomplete or invalid; what the earlier fields set
  // stays. A name that is no ICE identifier is refused before the type is
  // read, so the property keeps the type '?' and stays hidden.
  bool readProperty(const std::string& description);
  // The inverse of readProperty, without the no-initialisation mark and
  // the steps.
  std::string writeDescription() const;

  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }
  PropertyDataType getDataType() const { return mDataType; }
  char getController() const { return static_cast<char>(mController); }
  const std::string& getDefaultValue() const { return mDefaultValue; }
  const std::string& getInitialValue() const { return mInitialValue; }
  const std::string& getRangeMin() const { return mRangeMin; }
  const std::string& getRangeMax() const { return mRangeMax; }
  const std::string& getLargeStep() const { return mLargeStep; }
  const std::string& getSmallStep() const { return mSmallStep; }
  bool getInit() const { return mInit; }
  float getInitialValueFloat() const { return toFloat(mInitialValue); }
  float getRangeMinFloat() const { return toFloat(mRangeMin); }
  float getRangeMaxFloat() const { return toFloat(mRangeMax); }
  float getLargeStepFloat() const { return toFloat(mLargeStep); }
  float getSmallStepFloat() const { return toFloat(mSmallStep); }

  bool isUnknownType() const { return mDataType.isUnknown(); }
  bool isWritable() const { return !mDataType.isUnknown() && mController != 'r'; }
  bool isAction() const { return mDataType.getLetter() == 'n'; }
  // Exactly these get a row in the property editor and a line in the
  // component's description text.
  bool isConfigurable() const;

  // Sets the initial value. A float or integer outside the range becomes
  // the nearer bound when clamp is set (true), else is refused (false).
  bool setInitialValue(const std::string& value, bool clamp);

  // The catalogue text "PROP_DESC_STR" (strings) or "PROP_DESC_NUM".
  std::string getDescriptionText() const;

  // The property entry of the wiring document.
  virtual Kintrovash::List toDictionary() const;
  // Takes back only the initial value, clamped to the range; everything
  // else comes from the class.
  void fromDictionary(const Kintrovash::List& entry);

private:
  static float toFloat(const std::string& text);

  std::string mName;
  PropertyDataType mDataType;
  int32_t mController = 'r';
  std::string mDefaultValue;
  std::string mInitialValue;
  std::string mRangeMin;
  std::string mRangeMax;
  std::string mLargeStep;
  std::string mSmallStep;
  bool mInit = true;
};

#endif
