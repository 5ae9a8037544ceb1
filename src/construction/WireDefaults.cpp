/*
 * Reads a table of wiring rules from text and uses it to choose a new wire's source event,
 * destination property, source property and type. load cuts the stream into lines of bounded
 * length, and readLine turns each into an entry of mRules or logs and skips it. applyRules then
 * looks up three keys from general to exact. Each lookup leaves its result in mCurrent, which the
 * three apply methods and reportBadRule read, so an apply method may run only after a lookup that
 * found something.
 */
#include "construction/WireDefaults.h"

#include "assets/PackedFile.h"
#include "util/ErrorLog.h"
#include "util/Assert.h"
#include "util/StringUtil.h"
#include "wiring/ComponentProxy.h"
#include "wiring/LogicalWire.h"

#include <vector>

namespace {

constexpr const char* kTrimmed = " \r\n";
// Both characters separate fields, so "A/B ev prop" splits into A, B, ev and prop, the least a
// rule may have. A fifth field names source properties.
constexpr const char* kFieldDelimiters = " /";
constexpr const char* kAnyClass = "*";
constexpr char kCommentMark = '\'';
constexpr size_t kLeastFields = 4;
constexpr size_t kMostFields = 5;

// Text made up only of trimmed characters becomes empty. The carriage return is in the set so that
// files with CR LF line ends read the same as those with LF alone.
void trimBothEnds(std::string& text) {
  const size_t first = text.find_first_not_of(kTrimmed);
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  const size_t last = text.find_last_not_of(kTrimmed);
  text = text.substr(first, last - first + 1);
}

// Reads up to the next line feed, keeping at most limit + 1 characters so
// that an overlong line is seen as such without being held whole. False
// at the end of the stream when nothing was read.
bool readBoundedLine(std::istream& in, std::string& line, size_t limit, bool& tooLong) {
  line.clear();
  tooLong = false;
  // Reading from the buffer directly bypasses the stream's own bookkeeping, so the end-of-file bit
  // is set by hand below.
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr) return false;
  bool any = false;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      // A last line without a line feed still counts as read. The next call finds nothing and
      // returns false, which ends the loop in load.
      return any;
    }
    any = true;
    if (c == '\n') return true;
    // Characters past the limit are consumed but not stored, so the next call starts at the
    // following line.
    if (line.size() <= limit) {
      line.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
    }
  }
}

void reportLine(const char* what, const std::string& fileName, const std::string& line) {
  // Tested first so that the message is not assembled when errors are not logged.
  if (!ErrorLog::isEnabled('e')) return;
  ErrorLog::printString(std::string("WiringPanel: ") + what + fileName + ":\n" + line + "\n");
}

}  // namespace

// mRules is declared before mCurrent, so its end exists when mCurrent is set to it. If the file
// cannot be opened, mCurrent stays there and every lookup misses.
WireDefaults::WireDefaults() : mCurrent(mRules.end()) {
  PackedFile file;
  if (!file.open(kFileName) || file.eof()) {
    ErrorLog::printError("WiringPanel: couldn't open %s\n", kFileName);
    return;
  }
  // Which copy the game folder gave: a loose file or a pak archive's member.
  ErrorLog::printInfo("WiringPanel: wire defaults read from %s\n", file.getName().c_str());
  load(file.getStream(), kFileName);
  file.close();
}

WireDefaults::WireDefaults(std::istream& in, const std::string& fileName) : mCurrent(mRules.end()) {
  load(in, fileName);
}

void WireDefaults::load(std::istream& in, const std::string& fileName) {
  std::string line;
  bool tooLong = false;
  while (readBoundedLine(in, line, kMaxLineLength, tooLong)) {
    // Both tests are needed: with the limit of 4096, a line of 4097 characters is stored whole
    // without setting tooLong, and only longer ones set it.
    if (tooLong || line.size() > kMaxLineLength) {
      reportLine("bogus line in ", fileName, line.substr(0, kShownLength));
      continue;
    }
    readLine(line, fileName);
  }
  mCurrent = mRules.end();
}

void WireDefaults::readLine(const std::string& text, const std::string& fileName) {
  std::string line = text;
  trimBothEnds(line);
  std::vector<std::string> fields;
  tokenize(line, kFieldDelimiters, fields);
  // Blank lines and comments are skipped silently, before the field count could report them as
  // bogus.
  if (fields.empty() || fields[0][0] == kCommentMark) return;
  if (fields.size() < kLeastFields || fields.size() > kMostFields) {
    reportLine("bogus line in ", fileName, line);
    return;
  }
  WireDefaultRule rule;
  rule.mSourceEvents = fields[2];
  rule.mDestProps = fields[3];
  if (fields.size() == kMostFields) {
    const bool wildcardPair = fields[0] == kAnyClass || fields[1] == kAnyClass;
    if (!(wildcardPair && fields[4] == kAnyClass)) rule.mSourceProps = fields[4];
  }
  // emplace leaves an existing entry untouched and returns false, which is how the first rule for
  // a key wins.
  if (!mRules.emplace(makeKey(fields[0], fields[1]), rule).second) {
    reportLine("duplicate key in ", fileName + ", ignoring", line);
  }
}

WireDefaults::RuleMap::const_iterator WireDefaults::lookup(const std::string& key) {
  mCurrent = mRules.find(key);
  return mCurrent;
}

std::string WireDefaults::ruleText(RuleMap::const_iterator position) const {
  if (position == mRules.end()) return std::string();
  std::string text = position->first + "/" + position->second.mSourceEvents + "/" + position->second.mDestProps;
  if (!position->second.mSourceProps.empty()) text += "/" + position->second.mSourceProps;
  return text;
}

// --- applying the rules to a new wire ---

namespace {

std::vector<std::string> listOf(const std::string& field) {
  std::vector<std::string> names;
  tokenize(field, ",", names);
  return names;
}

bool isAny(const std::string& field) { return field == kAnyClass; }

}  // namespace

void WireDefaults::applyBuiltInChoices(LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& dest) {
  const std::string& event = source.getEventNum(0);
  // The source must have at least one event, since a wire without one has nothing to fire it.
  QV_ASSERT(!event.empty());
  wire.setSourceEvent(event);
  // Only indices below the visible count are tried. If none of those properties is writable, the
  // wire keeps the destination property it already had.
  const int visible = dest.getNumVisibleProperties();
  for (int i = 0; i < visible; ++i) {
    const ComponentProperty& property = dest.getProperty(i);
    if (property.isWritable()) {
      wire.setDestProp(property.getName());
      break;
    }
  }
  takeValue(wire, dest);
}

void WireDefaults::takeValue(LogicalWire& wire, const ComponentProxy& dest) {
  const ComponentProperty* property = dest.findProperty(wire.getDestProp());
  wire.setValue(property != nullptr ? property->getInitialValue() : std::string());
}

void WireDefaults::reportBadRule() const {
  if (!ErrorLog::isEnabled('e')) return;
  ErrorLog::printString("WiringPanel::completeTileDrag(): bad wiredefaults rule '" + ruleText(mCurrent) + "'\n");
}

// The destination can be of any class here, so its alternatives are tried in order and a miss
// passes silently. The source's class is named by the rule, so a miss there is reported as a bad
// rule. The wire becomes a copy wire only once a source property was chosen.
void WireDefaults::applySourceClassRule(LogicalWire& wire, const ComponentProxy& dest) {
  const WireDefaultRule& rule = mCurrent->second;
  if (!isAny(rule.mSourceEvents) && !wire.chooseSourceEvent(listOf(rule.mSourceEvents))) reportBadRule();
  if (!isAny(rule.mDestProps)) {
    for (const std::string& name : listOf(rule.mDestProps)) {
      const ComponentProperty* property = dest.findProperty(name);
      if (property != nullptr && property->isWritable()) {
        wire.setDestProp(name);
        break;
      }
    }
  }
  if (!rule.mSourceProps.empty()) {
    if (wire.chooseSourceProp(listOf(rule.mSourceProps))) {
      wire.setWireType(LogicalWire::kCopy);
    } else {
      reportBadRule();
    }
  }
}

// The mirror image of applySourceClassRule: misses on the destination are reported, and those on
// the source, which can be of any class, are not.
void WireDefaults::applyDestClassRule(LogicalWire& wire, const ComponentProxy& source) {
  const WireDefaultRule& rule = mCurrent->second;
  if (!isAny(rule.mDestProps) && !wire.chooseDestProp(listOf(rule.mDestProps))) reportBadRule();
  if (!isAny(rule.mSourceEvents)) {
    for (const std::string& name : listOf(rule.mSourceEvents)) {
      if (source.getEventIndex(name) != -1) {
        wire.setSourceEvent(name);
        break;
      }
    }
  }
  for (const std::string& name : listOf(rule.mSourceProps)) {
    if (source.findProperty(name) != nullptr) {
      wire.setWireType(LogicalWire::kCopy);
      wire.setSourceProp(name);
      break;
    }
  }
}

void WireDefaults::applyPairRule(LogicalWire& wire) {
  const WireDefaultRule& rule = mCurrent->second;
  if (!isAny(rule.mSourceEvents) && !wire.setSourceEvent(rule.mSourceEvents)) reportBadRule();
  if (!isAny(rule.mDestProps) && !wire.chooseDestProp(listOf(rule.mDestProps))) reportBadRule();
  // An empty field turns the wire back into a set wire, even if a class rule before it chose a
  // copy. A "*" keeps the type and source property from those earlier rules.
  if (rule.mSourceProps.empty()) {
    wire.setWireType(LogicalWire::kSet);
  } else if (!isAny(rule.mSourceProps)) {
    if (wire.setSourceProp(rule.mSourceProps)) {
      wire.setWireType(LogicalWire::kCopy);
    } else {
      reportBadRule();
    }
  }
}

void WireDefaults::applyRules(LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& dest) {
  if (lookup(makeKey(source.getClassName(), kAnyClass)) != mRules.end()) applySourceClassRule(wire, dest);
  if (lookup(makeKey(kAnyClass, dest.getClassName())) != mRules.end()) applyDestClassRule(wire, source);
  if (lookup(makeKey(source.getClassName(), dest.getClassName())) != mRules.end()) applyPairRule(wire);
  takeValue(wire, dest);
}
