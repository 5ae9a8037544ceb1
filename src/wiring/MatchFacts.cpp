/*
 * Forwards the static questions to the current host and builds the shared neutral instance on
 * first use.
 */
#include "wiring/MatchFacts.h"

MatchFacts::~MatchFacts() = default;

std::string MatchFacts::currentUserName() { return current().getCurrentUserName(); }

std::string MatchFacts::currentCategory() { return current().getCurrentCategory(); }

MatchFacts& MatchFacts::neutral() {
  static MatchFacts facts;
  return facts;
}
