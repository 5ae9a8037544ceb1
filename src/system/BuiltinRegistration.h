#ifndef QV_SYSTEM_BUILTINREGISTRATION_H
#define QV_SYSTEM_BUILTINREGISTRATION_H

#include "system/SystemFunction.h"

#include <cstddef>

// One line of the list of built-ins: what the registry registers, with the
// native class whose handler serves it (the name its log lines carry). The
// order of the list is the order of the function offsets that compiled
// code keeps, so entries are only ever appended to a family's handler, never
// moved. A null handler marks a built-in whose family is not built yet; the
// registry gives it a not-built handler that keeps the calling convention.
struct BuiltinRegistration {
  const char* name;
  const char* nativeClass;
  int accessBits;
  const char* argumentText;
  const char* returnText;
  const char* description;
  SystemFunctionHandler handler;

  static constexpr std::size_t kCount = 228;
  // The whole list, kCount entries in registration order.
  static const BuiltinRegistration* list();
};

#endif
