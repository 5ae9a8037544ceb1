#ifndef QV_VM_VMBUILTINS_H
#define QV_VM_VMBUILTINS_H

#include <cstdint>
#include <string_view>

class OperandStack;
class VirtualMachine;

// The numbered built-in functions that ICE code calls with INVOKEBUILTIN.
// The compiler declares each under its name with its number, so the
// numbers are part of compiled code and never change.
//
// Arguments lie on the machine's operand stack with the first on top; a
// built-in pops them through the machine's StackOps, first argument first,
// and pushes exactly one result. The three power functions take the base
// below and the exponent on top. Mathematical edge cases give values, never
// errors; angles are in degrees.
class VmBuiltins {
public:
  enum Number : int32_t {
    BI_LEFT = 1,
    BI_RIGHT = 2,
    BI_MID2 = 3,
    BI_MID3 = 4,
    BI_LEN = 5,
    BI_INSTR = 6,
    BI_CHR = 7,
    BI_ASC = 8,
    BI_VAL = 9,
    BI_STR = 10,
    BI_INT = 11,
    BI_FRAC = 12,
    BI_SIN = 13,
    BI_COS = 14,
    BI_TAN = 15,
    BI_ATN = 16,
    BI_ANGLE = 17,
    FLOAT_EXP_POS_INT = 18,
    FLOAT_EXP_INT = 19,
    FLOAT_EXP_FLOAT = 20,
    BI_ABS = 21,
    BI_SQRT = 22,
    BI_RAND = 23,
    BI_CLAMP = 24,
    BI_WRAP = 25,
  };

  // Runs built-in number 1 to 25 on the machine's stack. Any other number,
  // and the positive power with an exponent below 1, raise VmInternalError
  // (only damaged byte code makes such calls).
  static void callBuiltin(VirtualMachine& vm, int32_t number);

  // The part that built-in number (left, right, mid of two or three
  // arguments) takes of the string on top of the stack, and the count of
  // integer arguments below that string, read in place where the
  // built-in's pops could neither report nor raise; false, nothing read,
  // for any other number or arguments.
  static bool partInPlace(const OperandStack& stack, int32_t number, std::string_view& part, int32_t& integers);
  // What built-in number answers for a string argument of that text when
  // it reads the text alone and answers an integer (asc, len); false for
  // any other number.
  static bool readText(int32_t number, std::string_view text, int32_t& answer);

  // The computations behind the numeric built-ins, as the machine runs them.
  static float integerPower(float base, int64_t exponent);
  static float floatPower(float base, float exponent);
  static float angle(float x, float y);
  static float clamp(float v, float a, float b);
  static float wrap(float v, float a, float b);
};

#endif
