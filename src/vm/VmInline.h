#ifndef QV_VM_VMINLINE_H
#define QV_VM_VMINLINE_H

// Small functions of the machine's hot paths that the compiler must inline
// wherever they are called (GCC otherwise splits some into out-of-line
// parts, a call per use in the interpreter's loop).
#if defined(__GNUC__)
#define QV_VM_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define QV_VM_ALWAYS_INLINE inline
#endif

#endif
