#include "gui/Alphabet.h"

namespace {
constexpr float kCellWidth[Alphabet::kSizeCount] = {6.0f, 8.0f, 10.0f};
constexpr float kCellHeight[Alphabet::kSizeCount] = {10.0f, 13.0f, 16.0f};

int clampSize(int size) { return size < 0 ? 0 : (size >= Alphabet::kSizeCount ? Alphabet::kSizeCount - 1 : size); }
}  // namespace

float Alphabet::cellHeightPixels(int size) const { return kCellHeight[clampSize(size)]; }

float Alphabet::textWidthPixels(int count, int size) const {
  return count <= 0 ? 0.0f : kCellWidth[clampSize(size)] * static_cast<float>(count);
}

void Alphabet::queueString(const std::string& text, int x, int y, const Color& color, float scale, int size) {
  mQueued.push_back(QueuedString{text, x, y, color, scale, size});
}

void Alphabet::drawQueued() {
  mLastDrawn.swap(mQueued);
  mQueued.clear();
  ++mFlushes;
}
