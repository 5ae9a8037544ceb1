#ifndef QV_CONSTRUCTION_WIREDEFAULTS_H
#define QV_CONSTRUCTION_WIREDEFAULTS_H

#include <istream>
#include <map>
#include <string>

class ComponentProxy;
class LogicalWire;

// What a wire between two component classes gets when the player drags it
// in the wiring panel: the source events that fire it, the destination
// properties it acts on and, for a copy wire, the source properties it
// copies. Each field may list alternatives separated by commas; "*" leaves
// the wire's own choice in place.
struct WireDefaultRule {
  std::string mSourceEvents;
  std::string mDestProps;
  std::string mSourceProps;
};

// The rule table, read once from "text/wiredefaults.txt": one rule a line,
// "source/destination events properties [source properties]", keyed by the
// two class names ("*" for any class). The first rule for a key wins.
class WireDefaults {
public:
  using RuleMap = std::map<std::string, WireDefaultRule>;

  static constexpr const char* kFileName = "text/wiredefaults.txt";
  // Longer lines are skipped as bogus; the message shows this much of them.
  static constexpr size_t kMaxLineLength = 4096;
  static constexpr size_t kShownLength = 80;

  // Loads the file, logging which copy it read (the loose file's path or
  // the archive member's); a missing file leaves the table empty.
  WireDefaults();
  // Loads the lines of the stream (the file's name for the messages).
  WireDefaults(std::istream& in, const std::string& fileName);

  static std::string makeKey(const std::string& a, const std::string& b) { return a + "/" + b; }

  // Finds the key and remembers the entry (or the end) as the current one.
  RuleMap::const_iterator lookup(const std::string& key);
  RuleMap::const_iterator current() const { return mCurrent; }
  RuleMap::const_iterator end() const { return mRules.end(); }
  // key/events/properties[/source properties]; empty for the end.
  std::string ruleText(RuleMap::const_iterator position) const;

  // The choices a new wire gets before any rule: the source's first
  // event, the destination's first writable property and its value.
  static void applyBuiltInChoices(LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& dest);
  // The three look-ups, source class with any destination, any source with
  // the destination class, then the exact pair; each overrides what the
  // ones before set. A field naming what the component lacks is logged
  // with the rule and leaves the earlier choice. Last the value is taken
  // again from the destination property the wire now names.
  void applyRules(LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& dest);
  // The destination property's initial value, or empty when the
  // destination lacks the property the wire names.
  static void takeValue(LogicalWire& wire, const ComponentProxy& dest);

  const RuleMap& rules() const { return mRules; }
  size_t size() const { return mRules.size(); }

private:
  void load(std::istream& in, const std::string& fileName);
  void readLine(const std::string& line, const std::string& fileName);
  void reportBadRule() const;
  void applySourceClassRule(LogicalWire& wire, const ComponentProxy& dest);
  void applyDestClassRule(LogicalWire& wire, const ComponentProxy& source);
  void applyPairRule(LogicalWire& wire);

  RuleMap mRules;
  RuleMap::const_iterator mCurrent;
};

#endif
