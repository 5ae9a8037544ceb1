/*
 * Gives jumps a named place in the code; as a label has no bytes, it shares its offset with
 * whatever is appended after it.
 */
#include "language/OpLabel.h"

namespace {
constexpr const char* kLabelPrefix = "$L";
}

// Each default construction takes a label number, so two unnamed labels differ in name.
OpLabel::OpLabel() : OpCode(0, ""), mName(kLabelPrefix + std::to_string(nextLabelNumber())) {}

OpLabel::OpLabel(std::string name) : OpCode(0, ""), mName(std::move(name)) {}

OpLabel::~OpLabel() = default;

std::unique_ptr<OpCode> OpLabel::make(Operand*, Operand*) const { return std::make_unique<OpLabel>(); }

void OpLabel::print(std::ostream& out) const { out << hexOffset(getOffset()) << ':' << mName << ":\n"; }

std::string OpLabel::text() const { return mName + " (" + hexOffset(getOffset()) + ")"; }
