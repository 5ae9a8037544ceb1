#include "util/XyzSet.h"

#include <cmath>
#include <ostream>

namespace math {
namespace {

// The nearest multiple of 1 / kQuantum; a value halfway goes up.
float snap(float value) { return std::floor(value * XyzSet::kQuantum + 0.5f) / XyzSet::kQuantum; }

}  // namespace

void XyzSet::quantize() { set(snap(x), snap(y), snap(z)); }

std::ostream& operator<<(std::ostream& out, const XyzSet& value) {
  return out << "XyzSet: (" << value.x << ',' << value.y << ',' << value.z << ')';
}

}  // namespace math
