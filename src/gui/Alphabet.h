#ifndef QV_GUI_ALPHABET_H
#define QV_GUI_ALPHABET_H

// Least form of the bitmap fonts: three fixed-width sizes (0 small,
// 1 medium, 2 large) with their cell measures, and the queue of text to
// draw this frame. Glyph textures come with the GUI framework; until then
// drawQueued empties the queue without drawing.
#include "util/Color.h"
#include "util/Singleton.h"

#include <string>
#include <vector>

class Alphabet : public Singleton<Alphabet> {
public:
  static constexpr int kSizeCount = 3;

  struct QueuedString {
    std::string text;
    int x;
    int y;
    Color color;
    float scale;
    int size;
  };

  // The glyph cell height of a size in pixels.
  float cellHeightPixels(int size) const;
  // The width of n characters of a size in pixels (0 for n = 0).
  float textWidthPixels(int count, int size) const;

  // Queues a text at a pixel position (origin top left, y down).
  void queueString(const std::string& text, int x, int y, const Color& color, float scale, int size);
  // Draws the queued text and empties the queue.
  void drawQueued();

  const std::vector<QueuedString>& getQueued() const { return mQueued; }
  // What the last drawQueued drew.
  const std::vector<QueuedString>& getLastDrawn() const { return mLastDrawn; }
  int getFlushCount() const { return mFlushes; }

private:
  std::vector<QueuedString> mQueued;
  std::vector<QueuedString> mLastDrawn;
  int mFlushes = 0;
};

#endif
