#ifndef QV_VM_INSTRUCTIONFORM_H
#define QV_VM_INSTRUCTIONFORM_H

#include "vm/InstructionSet.h"

#include <cstdint>

// Groups of instructions declared by their sequence: the compiler writes
// them from the declaration, the machine's plan finds them by it and its
// steps read their operands through it. Like InstructionSet.h this header
// holds only tables, so that both layers include it.
namespace codeplan {

// One instruction of a group with the operand the group gives it (a
// one-byte operand such as RDUP's depth; 0 where the group leaves the
// operand open).
struct FormEntry {
  uint8_t opcode;
  uint8_t operand;
};

constexpr FormEntry formEntry(FormEntry entry) { return entry; }
template <typename Opcode>
constexpr FormEntry formEntry(Opcode opcode) {
  return {static_cast<uint8_t>(opcode), 0};
}

// A group of instructions a plan step runs as one, declared by its
// opcodes: its bytes, its instruction count and where each instruction
// starts come from the instruction set's widths. One of get?field and
// set?field stands for its whole family (they share a width).
template <int32_t N>
struct Form {
  uint8_t opcodes[N];
  uint8_t operands[N]{};
  static constexpr int32_t instructions() { return N; }
  // The offset of instruction i from the group's start; of its end for N.
  // Its operand is the one at QV_VM_OPERAND + at(i) in the loop.
  constexpr int32_t at(int32_t i) const {
    int32_t offset = 0;
    for (int32_t k = 0; k < i; ++k) offset += instruction::definition(opcodes[k]).length();
    return offset;
  }
  constexpr int32_t bytes() const { return at(N); }
  // The displacement of the jump at instruction i that lands on
  // instruction target.
  constexpr int32_t jump(int32_t i, int32_t target) const { return at(target) - at(i + 1); }
  // The most values the group has pushed above those it found at any
  // point while it runs.
  constexpr int32_t peak() const {
    int32_t depth = 0;
    int32_t most = 0;
    for (int32_t k = 0; k < N; ++k) {
      const instruction::Definition& entry = instruction::definition(opcodes[k]);
      depth += entry.pushes - entry.pops;
      if (depth > most) most = depth;
    }
    return most;
  }
};
// form(OPCODE_IADD, OPCODE_GETFRAME, ...); an entry may be a FormEntry
// to give its one-byte operand.
template <typename... Entries>
constexpr Form<sizeof...(Entries)> form(Entries... entries) {
  return {{formEntry(entries).opcode...}, {formEntry(entries).operand...}};
}

// The counted loop (FOR over an integer variable). While it runs it keeps
// three values on the stack, named by their place below the top: the
// variable's reference, the limit and the step.
inline constexpr int32_t kForStepSlot = 1;
inline constexpr int32_t kForLimitSlot = 2;
inline constexpr int32_t kForVariableSlot = 3;

// "rdup n" copying the loop's value in the slot, with pushed values of the
// group already above the loop's three.
constexpr FormEntry forCopy(int32_t slot, int32_t pushed) {
  return {instruction::RDUP, static_cast<uint8_t>(slot - 1 + pushed)};
}

// The test of a loop whose step is a constant: the variable against the
// limit, leaving the loop where it has passed it. A constant step below
// zero is written with ifgt in place of iflt and has no step of the plan.
inline constexpr auto kForTest = form(forCopy(kForLimitSlot, 0), forCopy(kForVariableSlot, 1), instruction::GETIREF,
                                      instruction::ICMP, instruction::IFLT);
// The test where the step is computed, its sign known only as the loop
// runs: a step above zero jumps from the ifgt over the swap to the
// comparison (seven instructions); any other runs the swap (eight).
inline constexpr auto kForSignedTest =
    form(forCopy(kForLimitSlot, 0), forCopy(kForVariableSlot, 1), instruction::GETIREF, forCopy(kForStepSlot, 2),
         instruction::IFGT, instruction::SWAP, instruction::ICMP, instruction::IFLT);
inline constexpr int32_t kForSignedSignJump = 4;
inline constexpr int32_t kForSignedCompare = 6;
// The step, "var = var + step", and the jump back to the test.
inline constexpr auto kForStep = form(forCopy(kForVariableSlot, 0), instruction::GETIREF, forCopy(kForStepSlot, 1),
                                      instruction::IADD, forCopy(kForVariableSlot, 1), instruction::SETIREF,
                                      instruction::GOTO);

}  // namespace codeplan

#endif
