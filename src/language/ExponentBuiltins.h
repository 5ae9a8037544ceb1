#ifndef QV_LANGUAGE_EXPONENTBUILTINS_H
#define QV_LANGUAGE_EXPONENTBUILTINS_H

class BuiltInProc;

// The built-in procedures that raise a Float base (below) to an exponent
// (on top), made once for the whole program and shared by every
// compilation. They are called with both operands on the stack and give a
// Float; they declare no parameters. Only their built-in numbers reach the
// code, so they hold no type object of any one compilation.
//
// An integer exponent known to be 0 or more.
BuiltInProc* floatExpPosInt();
// Any integer exponent.
BuiltInProc* floatExpInt();
// A float exponent.
BuiltInProc* floatExpFloat();

#endif
