#ifndef QV_VM_VMCLASSID_H
#define QV_VM_VMCLASSID_H

#include <cstdint>

// The program-wide ID of a loaded ICE class: 1 to 32767 are valid, -1 means
// no class. Object values carry their class ID as their type code.
using VmClassID = int16_t;

constexpr VmClassID kNoClassID = -1;
constexpr VmClassID kFirstClassID = 1;
constexpr VmClassID kLastClassID = 32767;

#endif
