/*
 * Defines the virtual destructor here; the type, symbol and node stay untouched.
 */
#include "language/parser/ICEYaccStackElement.h"

ICEYaccStackElement::~ICEYaccStackElement() = default;
