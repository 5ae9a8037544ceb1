#ifndef QV_WIRING_WIRINGMATCHHOST_H
#define QV_WIRING_WIRINGMATCHHOST_H

#include <string>

// What the wiring asks of the match setup: who is logged in, and which
// scenario category is chosen. The match setup installs the real one at
// start-up; tests install a recording fake. With none installed both
// answers are empty.
class WiringMatchHost {
public:
  virtual ~WiringMatchHost();

  // The logged-in user's name; empty when nobody is logged in.
  virtual std::string getCurrentUserName() = 0;
  // The scenario category the scenario screen has chosen.
  virtual std::string getCurrentCategory() = 0;

  // The answers of the installed host, or empty ones without a host.
  static std::string currentUserName();
  static std::string currentCategory();

  // The installed host (not owned), or null.
  static WiringMatchHost* installed();
  // Installs a host, or none; returns the one installed before.
  static WiringMatchHost* install(WiringMatchHost* host);
};

#endif
