/*
 * Deletes the element itself, so elements must be made with new.
 */
#include "language/parser/SSYaccStackElement.h"

void SSYaccStackElement::destroy() { delete this; }

SSYaccStackElement::~SSYaccStackElement() = default;
