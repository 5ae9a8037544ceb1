#ifndef QV_WIRING_INVALIDCOMPONENT_H
#define QV_WIRING_INVALIDCOMPONENT_H

#include <stdexcept>
#include <string>

// Thrown by the dictionary constructors of the proxies for a stored
// component whose class the catalogue does not know; the loaders skip it.
class InvalidComponent : public std::runtime_error {
public:
  explicit InvalidComponent(const std::string& className)
      : std::runtime_error("unknown component class " + className), mClassName(className) {}
  const std::string& getClassName() const { return mClassName; }

private:
  std::string mClassName;
};

#endif
