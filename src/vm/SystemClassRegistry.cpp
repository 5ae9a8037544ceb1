/*
 * Holds only the out-of-line destructor of an otherwise abstract interface.
 */
#include "vm/SystemClassRegistry.h"

SystemClassRegistry::~SystemClassRegistry() = default;
