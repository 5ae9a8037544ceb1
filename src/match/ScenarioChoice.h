#ifndef QV_MATCH_SCENARIOCHOICE_H
#define QV_MATCH_SCENARIOCHOICE_H

#include <string>
#include <vector>

class VirtualMachine;

// What the chosen scenario sets for match setup: the category it was chosen
// from and the component classes it allows and excludes. The scenario
// screen fills it as the player chooses; the scenario's ICE code sets the
// components; the match facts answer from it. One per run.
class ScenarioChoice {
public:
  static ScenarioChoice& current();

  // A new scenario: no category, every component allowed.
  void clear();
  void setCategory(const std::string& category) { mCategory = category; }
  const std::string& getCategory() const { return mCategory; }
  void clearComponents();
  // Space-separated class names, in place of the earlier ones.
  void setAllowedComponents(const std::string& text);
  void setExcludedComponents(const std::string& text);
  const std::vector<std::string>& getAllowedComponents() const { return mAllowedComponents; }
  const std::vector<std::string>& getExcludedComponents() const { return mExcludedComponents; }
  // Whether a component class may be fitted: a kind of an allowed class
  // (any class while none is named) and of no excluded one, judged by the
  // classes the machine's code knows; always true while "authorizeAll" is on.
  bool isComponentAuthorized(const std::string& className, VirtualMachine* vm) const;

private:
  std::string mCategory;
  std::vector<std::string> mAllowedComponents;
  std::vector<std::string> mExcludedComponents;
};

#endif
