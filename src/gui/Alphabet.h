#ifndef QV_GUI_ALPHABET_H
#define QV_GUI_ALPHABET_H

// The GUI's text: three bitmap fonts (0 small, 1 medium, 2 large), each a
// texture holding the characters on a fixed grid. Text is never drawn at
// once: strings are queued as glyphs, per font, and whoever owns the frame
// flushes the queues with drawQueued, which draws them in screen pixels
// over everything drawn before. The text translation stack follows the
// component nesting, since the flush ignores the GL model-view matrix.
//
// The single instance is made on first use and lives until the program
// ends.
#include "gui/FontLayout.h"
#include "util/Color.h"

#include <string>
#include <utility>
#include <vector>

class Alphabet {
public:
  static constexpr int kSizeCount = FontLayout::kSizeCount;
  static constexpr int kSmall = 0;
  static constexpr int kMedium = 1;
  static constexpr int kLarge = 2;
  // The sizes in order, for code that walks them.
  static const int kSizes[kSizeCount];
  // The colour of the drop shadow drawn while the flag drawFontBG is on.
  static const Color kShadowColor;

  // A font's measures: the layout's pixels and, in texture space, the
  // cell, the pitch and one texel.
  struct Font {
    FontLayout::Font layout;
    float cellU;
    float cellV;
    float pitchU;
    float pitchV;
    float texel;
  };

  // A string queued in pixels (the debug HUD's), kept until the flush after
  // next so that what was drawn can be read back.
  struct QueuedString {
    std::string text;
    int x;
    int y;
    Color color;
    float scale;
    int size;
  };

  static Alphabet* getInstance();
  // Forgets the instance; the next getInstance makes a fresh one. For tests.
  static void resetInstance();

  Alphabet(const Alphabet&) = delete;
  Alphabet& operator=(const Alphabet&) = delete;

  // The font of a size; any size but 0, 1 and 2 throws std::range_error
  // ("Alphabet::FONTSIZE").
  static const Font& checkFontSize(int size);

  // Queues text whose first cell's top-left corner is at the GUI point plus
  // the saved translation.
  void drawString(const std::string& text, float x, float y, const Color& color, float alphaScale, int size);
  // The same, character i in palette[indices[i]]; an index outside the
  // palette (or a missing one) draws the character white.
  void drawStringIndexedColors(const std::string& text, const std::string& indices, const std::vector<Color>& palette,
                               float alphaScale, float x, float y, int size);
  // The text cursor before the column of a grid whose top-left is (x, y).
  void drawCaret(int row, int column, float x, float y, const Color& color, float alphaScale, int size);
  // Queues text at a pixel position (top left, y down), without the text
  // translation.
  void queueString(const std::string& text, int x, int y, const Color& color, float alphaScale, int size);
  // Draws every queued glyph, small ones first, and empties the queues.
  void drawQueued();
  void beginText();
  void endText();

  int cellHeightPixels(int size) const;
  int cellWidthPixels(int size) const;
  int advancePixels(int size) const;
  // 0 for no characters, else a cell and (n - 1) advances.
  int textWidthPixels(int count, int size) const;
  // The same in GUI units, with the window's size of the moment.
  float cellHeight(int size) const;
  float cellWidth(int size) const;
  float advance(int size) const;
  float textWidth(int count, int size) const;

  // The largest font that fits a grid of columns by rows into a box of GUI
  // units; when none does, the small one, with suggestions in the log.
  int getFontToFitConsole(int boxWidth, int boxHeight, int columns, int rows) const;

  void translate(float dx, float dy);
  void pushTranslation();
  void popTranslation();
  float savedTranslationX() const;
  float savedTranslationY() const;

  // The glyph queue of a size (for tests and the flush).
  int queuedGlyphs(int size) const { return mQueues[checkSize(size)].count; }
  int glyphCapacity(int size) const { return mQueues[checkSize(size)].capacity; }
  // Per glyph 4 vertices of (x, y), 4 of (u, v) and 4 colours of (r, g, b, a).
  const float* glyphVertices(int size) const { return mQueues[checkSize(size)].vertices.data(); }
  const float* glyphTexCoords(int size) const { return mQueues[checkSize(size)].texCoords.data(); }
  const float* glyphColors(int size) const { return mQueues[checkSize(size)].colors.data(); }
  int textureHandle(int size) const { return mTextures[checkSize(size)]; }

  const std::vector<QueuedString>& getQueued() const { return mStrings; }
  const std::vector<QueuedString>& getLastDrawn() const { return mLastDrawn; }
  int getFlushCount() const { return mFlushes; }

private:
  struct GlyphQueue {
    int count = 0;
    int capacity = 1;
    std::vector<float> vertices;
    std::vector<float> texCoords;
    std::vector<float> colors;
  };

  Alphabet();
  ~Alphabet() = default;

  static int checkSize(int size);
  void refreshShadowFlag();
  // Queues the characters from the pen at whole pixels; colorOf(i) gives
  // character i's colour.
  template <class ColorOf>
  void queueText(const std::string& text, int startX, int startY, int size, float alphaScale, ColorOf colorOf);
  void queueGlyph(unsigned char c, float penX, float penY, const Color& color, float alphaScale, int size);
  void toPixels(float x, float y, int& px, int& py) const;

  int mTextures[kSizeCount] = {};
  std::pair<int, int> mCells[256];
  GlyphQueue mQueues[kSizeCount];
  bool mDrawFontBG = false;
  std::vector<std::pair<float, float>> mTranslations;
  float mTranslationX = 0.0f;
  float mTranslationY = 0.0f;
  std::vector<QueuedString> mStrings;
  std::vector<QueuedString> mLastDrawn;
  int mFlushes = 0;
};

#endif
