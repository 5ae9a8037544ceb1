#ifndef QV_VM_INTERPRETERCOMPOSE_H
#define QV_VM_INTERPRETERCOMPOSE_H

// Composed steps of the plan: a group of instructions declared by its
// opcodes and run by each instruction's own fast action in turn (the
// actions the plain cases run: OperandStack::integerOf and the operations
// of InstructionOps.h). An action that cannot run its instruction quietly
// (a type, a room check, a division that reports) stops the group: the
// stack is then as the actions before it left it, and the run goes on at
// that instruction, which runs by its own code. So a composed step shows
// nothing but the instructions it is made of, one after the other.

#include "vm/CodePlan.h"
#include "vm/InstructionOps.h"
#include "vm/Interpreter.h"
#include "vm/OperandStack.h"

#include <array>
#include <cstdint>
#include <utility>

#if defined(__GNUC__)
#define QV_VM_COMPOSE_INLINE inline __attribute__((always_inline))
#else
#define QV_VM_COMPOSE_INLINE inline
#endif

namespace codeplan {

// An entry of a composed group that stands for any instruction of its
// family, read from the code: any of the integer operations a constant is
// taken by (IADD, ISUB, ICMP, IMUL, IDIV, IREM).
inline constexpr uint16_t kAnyOf = 0x100;
inline constexpr uint16_t kAnyIntOperation = kAnyOf | OPCODE_IADD;

template <int32_t N, int32_t... I>
constexpr std::array<int32_t, N + 1> formOffsets(const Form<N>& form, std::integer_sequence<int32_t, I...>) {
  return {{form.at(I)...}};
}

// A composed group: its entries (opcodes, or kAny... families) and the
// Form they make.
template <uint16_t... Entries>
struct Composition {
  static constexpr int32_t kSize = sizeof...(Entries);
  static constexpr uint16_t kEntries[kSize] = {Entries...};
  static constexpr Form<kSize> kForm{{static_cast<uint8_t>(Entries & 0xFF)...}};
  // Where each instruction starts, and the group's end.
  static constexpr std::array<int32_t, kSize + 1> kAt = formOffsets(kForm, std::make_integer_sequence<int32_t, kSize + 1>{});
};

}  // namespace codeplan

// Each action works on the stack as its instruction does, but the stack's
// top is not moved until the group ends: how far the group has moved it
// (depth, negative where it took more values than it made) and the types
// of the two values on top where the actions before know them are fixed
// where the code is compiled, each action compiled for the state before it.
struct Interpreter::Composer {
  QV_VM_COMPOSE_INLINE Composer(Interpreter& interpreter, const uint8_t* start)
      : stack(interpreter.mStack), top(stack.mTop), code(start) {}
  Composer(const Composer&) = delete;
  Composer& operator=(const Composer&) = delete;

  // Runs the group's actions: the count of instructions run (all of them,
  // the stack then as the group leaves it; or as many as ran before one
  // that could not, the stack then as they leave it).
  template <class Group>
  QV_VM_COMPOSE_INLINE int32_t run() {
    return from<Group, 0, 0, kUnknown, kUnknown>();
  }

private:
  // A value's type where the actions before know it: the one on top
  // (known) and the one below it (below).
  static constexpr int16_t kUnknown = 1;

  template <class Group, int32_t i, int32_t depth, int16_t known, int16_t below>
  QV_VM_COMPOSE_INLINE int32_t from() {
    if constexpr (i == Group::kSize) {
      stack.mTop = top + depth;
      return i;
    } else {
      constexpr uint16_t entry = Group::kEntries[i];
      constexpr uint8_t opcode = entry & 0xFF;
      const uint8_t* const at = code + Group::kAt[i];
      if constexpr (opcode == OPCODE_LDICONST_0 || opcode == OPCODE_BIPUSH || opcode == OPCODE_B2IPUSH) {
        if (!stack.hasRoom(depth + 1)) return stop<depth>(i);
        const int32_t value = opcode == OPCODE_BIPUSH    ? codeplan::readS8(at + 1)
                              : opcode == OPCODE_B2IPUSH ? codeplan::readS16(at + 1)
                                                         : codeplan::kWidths.smallConstant[*at];
        if constexpr (i + 1 < Group::kSize && isIntegerOperation(Group::kEntries[i + 1])) {
          // Taken at once by the operation after it, the constant is not
          // written: pushed only where the operation cannot run.
          return constantTaken<Group, i, depth, known, below>(value);
        }
        VmData::writeInteger(top[depth], value);
        return from<Group, i + 1, depth + 1, VMINT, known>();
      } else {
        // The two values on top: where the stack held fewer, the guard
        // slots below its bottom hold none of any type.
        static_assert(depth - 2 >= -OperandStack::kGuardSlots, "a guard slot below the bottom at most");
        static_assert(isIntegerOperation(entry), "an instruction with an action");
        VmData& left = top[depth - 2];
        VmData& right = top[depth - 1];
        // The types the actions before know are not looked at again.
        if ((known != VMINT && right.mType != VMINT) || (below != VMINT && left.mType != VMINT) ||
            !OperandStack::integerResult(operation<Group, i>(), left, right)) {
          return stop<depth>(i);
        }
        right.detach();
        return from<Group, i + 1, depth - 1, VMINT, kUnknown>();
      }
    }
  }

  // A constant, the instruction i's, taken by the integer operation after
  // it.
  template <class Group, int32_t i, int32_t depth, int16_t known, int16_t below>
  QV_VM_COMPOSE_INLINE int32_t constantTaken(int32_t value) {
    static_assert(depth - 1 >= -OperandStack::kGuardSlots, "a guard slot below the bottom at most");
    VmData& left = top[depth - 1];
    if ((known == VMINT || left.mType == VMINT) &&
        iceop::integerOperation(operation<Group, i + 1>(), left.mInt, value, left.mInt)) {
      return from<Group, i + 2, depth, VMINT, below>();
    }
    VmData::writeInteger(top[depth], value);
    return stop<depth + 1>(i + 1);
  }

  // The operation of entry i: its own, or the one the code has.
  template <class Group, int32_t i>
  QV_VM_COMPOSE_INLINE uint8_t operation() const {
    constexpr uint16_t entry = Group::kEntries[i];
    return entry == codeplan::kAnyIntOperation ? code[Group::kAt[i]] : static_cast<uint8_t>(entry);
  }
  static constexpr bool isIntegerOperation(uint16_t entry) {
    return entry == codeplan::kAnyIntOperation || entry == OPCODE_IADD || entry == OPCODE_ISUB || entry == OPCODE_ICMP ||
           entry == OPCODE_IMUL || entry == OPCODE_IDIV || entry == OPCODE_IREM;
  }

  // The stack as the instructions before i leave it, where i could not
  // run. The instructions run.
  template <int32_t depth>
  QV_VM_COMPOSE_INLINE int32_t stop(int32_t i) {
    stack.mTop = top + depth;
    return i;
  }

  OperandStack& stack;
  VmData* const top;
  const uint8_t* const code;
};

#undef QV_VM_COMPOSE_INLINE

#endif
