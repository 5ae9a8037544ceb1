#include "graphics/BasePoly.h"

namespace graphics {

int BasePoly::indexAt(const int* indices, int count, int position) {
  return position >= 0 && position < count ? indices[position] : -1;
}

}  // namespace graphics
