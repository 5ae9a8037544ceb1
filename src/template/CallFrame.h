#ifndef QV_TEMPLATE_CALLFRAME_H
#define QV_TEMPLATE_CALLFRAME_H

namespace kint {

struct Object;

// One running call of a template function (block "FSTACK"); the frames form
// a stack through their previous links.
// Calls nest at most this deep (recursion, a breakline function that writes
// lines itself); a call beyond is an execute error, well before the native
// stack runs out.
constexpr int kMaxCallDepth = 1000;

struct CallFrame {
  CallFrame* mPrevious;
  Object* mFunction;     // the function symbol (not counted)
  Object* mArgList;      // the call's named arguments (counted)
  Object* mSavedValues;  // what a recursive call put aside (counted, or nil)
};

constexpr const char* kCallFrameTag = "FSTACK";

// The argument list of the running function.
Object* currentArgList();
const CallFrame* activeFrame();

// Runs a template function: pops its argument value, binds the arguments,
// starts its variables at nil (putting a recursive caller's values aside),
// runs its code, which leaves the result on the stack, and gives the caller's
// values back. An error passing through adds "    in function" to the
// traceback; the frame, the variables and the count of active calls are set
// back also then. A call deeper than kMaxCallDepth is the execute error
// "function calls nested more than 1000 deep".
void callFunction(Object* function);

}  // namespace kint

#endif
