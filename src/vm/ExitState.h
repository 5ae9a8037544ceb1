#ifndef QV_VM_EXITSTATE_H
#define QV_VM_EXITSTATE_H

#include <cstdint>

// How a run of the interpreter ended. 1 and 6 are success; after 2, 3 and 5
// the machine stays running and the next run resumes where this one
// stopped; every other state leaves it idle.
enum ExitState : int32_t {
  EXIT_CONTINUE = 0,        // inside the loop only: go on with the next instruction
  EXIT_NORMAL = 1,          // EXIT, or RETURN with an empty call stack
  EXIT_YIELD = 2,           // YIELD: resumes after it
  EXIT_BREAKPOINT = 3,      // BREAKPOINT: resumes on it
  EXIT_ABORT = 4,           // a machine exception, a failed object check, or ran off the code
  EXIT_COUNTEXPIRED = 5,    // the budget given to the run is used up
  EXIT_RANUNTILRETURN = 6,  // the method called from native code has returned
  EXIT_MAXTICKS = 7,        // the run executed the machine's instruction limit
  EXIT_NOTRUNNING = 8,      // the machine was idle: nothing ran
  EXIT_THROW = 9,           // THROW
};

// 1 and 6.
constexpr bool isSuccessfulExit(int32_t state) { return state == EXIT_NORMAL || state == EXIT_RANUNTILRETURN; }
// 2, 3 and 5: the machine can be run again from where it stopped.
constexpr bool isResumableExit(int32_t state) {
  return state == EXIT_YIELD || state == EXIT_BREAKPOINT || state == EXIT_COUNTEXPIRED;
}

#endif
