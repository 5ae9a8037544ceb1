/*
 * Turns a slash-separated description into a property whose values stay text and become numbers
 * only for comparing and for the float getters. readProperty fills the fields from left to right
 * and gives up at the first bad one. The range it leaves behind is what setInitialValue checks a
 * new value against, so the description has to be read first. toDictionary saves the property, and
 * fromDictionary passes the saved value through setInitialValue again.
 */
#include "wiring/ComponentProperty.h"

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
#include "wiring/IceName.h"
#include "wiring/WiringKeys.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The letters a description may give, in the order they are tested.
constexpr const char* kDataTypes = "fibsn";
constexpr const char* kControllers = "anrstgco";
// Above this span a value control steps in whole numbers and fives.
constexpr float kFineSpan = 10.0f;

// The letter when the field is exactly one of the letters, else 0.
char letterOf(const std::string& field, const char* letters) {
  // The size test comes first, so field[0] exists and a longer field such as "fi" is refused.
  if (field.size() != 1 || std::strchr(letters, field[0]) == nullptr) return '\0';
  return field[0];
}

// strtod reads the leading number and answers 0 when there is none, so an empty bound counts as 0.
double toDouble(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

ComponentProperty::ComponentProperty(const std::string& description) {
  readProperty(description);
}

// Values, bounds and steps are compared as text: "1" and "1.0" make two properties unequal.
bool ComponentProperty::operator==(const ComponentProperty& other) const {
  return mName == other.mName && mDataType == other.mDataType && mController == other.mController &&
         mDefaultValue == other.mDefaultValue && mInitialValue == other.mInitialValue &&
         mRangeMin == other.mRangeMin && mRangeMax == other.mRangeMax && mLargeStep == other.mLargeStep &&
         mSmallStep == other.mSmallStep && mInit == other.mInit;
}

float ComponentProperty::toFloat(const std::string& text) {
  return static_cast<float>(toDouble(text));
}

bool ComponentProperty::readProperty(const std::string& description) {
  std::vector<std::string> fields;
  tokenize(description, "/", fields);
  // Reset before any check, so the mark of an earlier description does not carry over when the
  // object is read again.
  mInit = true;
  const char* text = description.c_str();
  if (fields.size() < 3) {
    ErrorLog::printError("PropertySlot::readProperty(%s): Not enough entries in property string.\n", text);
    return false;
  }
  mName = fields[0];
  // The generated vehicle code uses the name as a member name.
  if (!isIceIdentifier(mName)) {
    ErrorLog::printError("PropertySlot::readProperty(%s): Invalid property name.\n", text);
    return false;
  }
  const char type = letterOf(fields[1], kDataTypes);
  if (type == '\0') {
    ErrorLog::printError("PropertySlot::readProperty(%s): Invalid datatype in property.\n", text);
    return false;
  }
  mDataType = PropertyDataType(type);
  const char controller = letterOf(fields[2], kControllers);
  if (controller == '\0') {
    ErrorLog::printError("PropertySlot::readProperty(%s): Invalid controller type in property.\n", text);
    return false;
  }
  mController = controller;
  // These controllers need no value. Parsing ends here, and value, range and steps keep what they
  // held, which is empty in a fresh property.
  if (controller == 'n' || controller == 'r') return true;
  if (fields.size() < 4) {
    ErrorLog::printWarning("PropertySlot::readProperty(%s): Not enough entries in writable property.\n", text);
    return false;
  }
  mInitialValue = fields[3];
  // "$!$5" clears mInit and leaves "5" as the value. The mark has to go before the default is
  // copied below, or it would end up in both values.
  if (mInitialValue.compare(0, std::strlen(kNoInitMark), kNoInitMark) == 0) {
    mInit = false;
    mInitialValue.erase(0, std::strlen(kNoInitMark));
  }
  mDefaultValue = mInitialValue;
  // The remaining types, 'b' included, must bring a minimum and a maximum.
  if (type == 's' || type == 'n') return true;
  if (fields.size() < 6) {
    ErrorLog::printError("PropertySlot::readProperty(%s): Not enough entries in property string.\n", text);
    return false;
  }
  mRangeMin = fields[4];
  mRangeMax = fields[5];
  // An 'f' from 0 to 10 has span 10, which is not above kFineSpan, and steps by 0.1 and 1.0. From
  // 0 to 100 it steps by 1.0 and 5.0. An 'i' from 0 to 10 gets 1.0 for both.
  const float span = static_cast<float>(toDouble(mRangeMax) - toDouble(mRangeMin));
  if (span > kFineSpan || type != 'f') {
    mSmallStep = "1.0";
    mLargeStep = span > kFineSpan ? "5.0" : "1.0";
  } else {
    mSmallStep = "0.1";
    mLargeStep = "1.0";
  }
  // Steps given in the description replace the derived ones, the small step first.
  if (fields.size() >= 7) mSmallStep = fields[6];
  if (fields.size() >= 8) mLargeStep = fields[7];
  return true;
}

// Writes the current initial value, not the default, so a player's choice shows in the text. A
// read-only float without a range gives "speed/f/r//"; readProperty stops at the 'r' and ignores
// what follows.
std::string ComponentProperty::writeDescription() const {
  std::string text = mName + "/" + mDataType.getLetter() + "/" + getController();
  if (mController != 'r') text += "/" + mInitialValue;
  const char type = mDataType.getLetter();
  if (type == 'f' || type == 'i') text += "/" + mRangeMin + "/" + mRangeMax;
  return text;
}

bool ComponentProperty::isConfigurable() const {
  return mDataType.hasValue() && mController != 'n' && mController != 'r' && mInit;
}

// Picks the text to store, the given one or a bound, and assigns it only on success, so a refused
// value leaves the old one in place. With a range of 0 to 10, "12" becomes "10" when clamp is set.
// Types other than 'f' and 'i' are stored unchecked.
bool ComponentProperty::setInitialValue(const std::string& value, bool clamp) {
  const std::string* candidate = &value;
  bool result = true;
  const char type = mDataType.getLetter();
  if (type == 'f') {
    const float number = toFloat(value);
    if (number < toFloat(mRangeMin)) {
      candidate = &mRangeMin;
      // Written as a negated <= so that a NaN, for which both comparisons are false, lands on the
      // upper bound instead of being stored.
      result = clamp;
    } else if (!(number <= toFloat(mRangeMax))) {
      candidate = &mRangeMax;
      result = clamp;
    }
  } else if (type == 'i') {
    const long number = std::strtol(value.c_str(), nullptr, 10);
    if (number < std::strtol(mRangeMin.c_str(), nullptr, 10)) {
      candidate = &mRangeMin;
      result = clamp;
    } else if (number > std::strtol(mRangeMax.c_str(), nullptr, 10)) {
      candidate = &mRangeMax;
      result = clamp;
    }
  }
  if (result) mInitialValue = *candidate;
  return result;
}

std::string ComponentProperty::getDescriptionText() const {
  const char* key = mDataType.getLetter() == 's' ? "PROP_DESC_STR" : "PROP_DESC_NUM";
  return XMsg(key, xarg("name", mName), xarg("value", mInitialValue)).str();
}

Kintrovash::List ComponentProperty::toDictionary() const {
  Kintrovash::List entry;
  entry.addString(WiringKeys::kName, mName);
  entry.addChar(WiringKeys::kType, mDataType.getLetter());
  entry.addChar(WiringKeys::kController, getController());
  entry.addString(WiringKeys::kInitialValue, mInitialValue);
  entry.addBool(WiringKeys::kNoInit, !mInit);
  // The bounds are added without keys, so their order tells them apart: minimum, then maximum.
  Kintrovash::List range;
  range.addString(mRangeMin);
  range.addString(mRangeMax);
  entry.addList(WiringKeys::kRange, range);
  return entry;
}

// The result can be ignored, since setInitialValue with clamp set returns true in every branch. A
// stored "50" for a float whose class now allows 0 to 10 comes back as "10".
void ComponentProperty::fromDictionary(const Kintrovash::List& entry) {
  std::string value;
  entry.getString(WiringKeys::kInitialValue, value);
  setInitialValue(value, true);
}
