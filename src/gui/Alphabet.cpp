/*
 * Turns strings into textured quads, collected per font size, and draws them in one pass per size
 * when drawQueued runs. The string calls convert GUI points to pixels with the saved translation
 * (queueString takes pixels as they are), queueText walks the characters, and queueGlyph appends
 * positions, texture coordinates and colours to the queue of that size. Nothing reaches the screen
 * before the flush, which then resets the counts. Measures in GUI units are worked out from the
 * current window size, as is the font choice for a box.
 */
#include "gui/Alphabet.h"

#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/TextureManager.h"
#include "gui/GuiEngineLink.h"
#include "gui/EngineAccess.h"
#include "gui/GuiMode.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"

#include <limits>
#include <stdexcept>

namespace {

constexpr int kVerticesPerGlyph = 4;
constexpr int kPositionFloats = 2;
constexpr int kTexCoordFloats = 2;
constexpr int kColorFloats = 4;
constexpr float kPixelCentre = 0.375f;
constexpr int kMaxByte = 255;
const char kShadowFlag[] = "drawFontBG";
const char kModule[] = "Alphabet";
const Color kWhite(255, 255, 255);

Alphabet* sInstance = nullptr;

// Pixel measures divided by the texture's size, so that queueGlyph can step through the grid in
// texture coordinates without dividing per glyph.
constexpr Alphabet::Font makeFont(const FontLayout::Font& layout) {
  const float width = static_cast<float>(layout.textureWidth);
  const float height = static_cast<float>(layout.textureHeight);
  return Alphabet::Font{layout,          layout.cellWidth / width, layout.cellHeight / height,
                        layout.pitchX / width, layout.pitchY / height, 1.0f / width};
}

// The index is the size number, so the order must match kSmall, kMedium and kLarge.
const Alphabet::Font kFonts[Alphabet::kSizeCount] = {makeFont(FontLayout::kFonts[0]),
                                                     makeFont(FontLayout::kFonts[1]),
                                                     makeFont(FontLayout::kFonts[2])};

std::string checkPoint(int line) { return std::string(kModule) + " line " + std::to_string(line); }

}  // namespace

const int Alphabet::kSizes[kSizeCount] = {kSmall, kMedium, kLarge};
const Color Alphabet::kShadowColor(52, 51, 97);

Alphabet* Alphabet::getInstance() {
  if (sInstance == nullptr) sInstance = new Alphabet();
  return sInstance;
}

// Pointers from an earlier getInstance dangle after this, and text still queued is lost with the
// instance.
void Alphabet::resetInstance() {
  delete sInstance;
  sInstance = nullptr;
}

Alphabet::Alphabet() {
  for (int size = 0; size < kSizeCount; ++size) {
    mTextures[size] = gui::unfilteredTextureHandle(kFonts[size].layout.texture);
  }
  // A negative column marks a character the fonts do not hold; queueGlyph tests for it.
  for (std::pair<int, int>& cell : mCells) cell = {-1, -1};
  for (int p = 0; p < FontLayout::kCharacterCount; ++p) {
    const unsigned char c = static_cast<unsigned char>(FontLayout::kCharacters[p]);
    // The characters fill the grid row by row: with 16 columns, position 18 would land in column 2
    // of row 1.
    mCells[c] = {p % FontLayout::kColumns, p / FontLayout::kColumns};
  }
  // Room for one glyph, matching the initial capacity of 1. queueGlyph compares count with
  // capacity and not with the vector sizes, so the two must agree.
  for (GlyphQueue& queue : mQueues) {
    queue.vertices.resize(kVerticesPerGlyph * kPositionFloats);
    queue.texCoords.resize(kVerticesPerGlyph * kTexCoordFloats);
    queue.colors.resize(kVerticesPerGlyph * kColorFloats);
  }
  // The base entry: text is drawn untranslated until something is pushed.
  mTranslations.emplace_back(0.0f, 0.0f);
}

int Alphabet::checkSize(int size) {
  // The cast turns a negative size into a huge one (-1 becomes the largest unsigned value), so one
  // comparison rejects both sides of the range.
  if (static_cast<unsigned>(size) >= static_cast<unsigned>(kSizeCount)) throw std::range_error("Alphabet::FONTSIZE");
  return size;
}

const Alphabet::Font& Alphabet::checkFontSize(int size) { return kFonts[checkSize(size)]; }

// Looked up again for each text, so a change of the flag shows from the next string on; glyphs
// already queued keep their look.
void Alphabet::refreshShadowFlag() { mDrawFontBG = namedFlags().get(kShadowFlag); }

// Uses the top of the translation stack, not the running translation, so a translate call moves
// text only once it has been pushed. In a window twice as wide as kScreenWidth, x = 10.3 with no
// translation becomes pixel 20.
void Alphabet::toPixels(float x, float y, int& px, int& py) const {
  x += savedTranslationX();
  y += savedTranslationY();
  px = gui::truncateToInt(x * static_cast<float>(gui::windowWidth()) / gui::kScreenWidth);
  py = gui::truncateToInt(y * static_cast<float>(gui::windowHeight()) / gui::kScreenHeight);
}

template <class ColorOf>
void Alphabet::queueText(const std::string& text, int startX, int startY, int size, float alphaScale,
                         ColorOf colorOf) {
  // Also guards queueGlyph, which indexes its arrays by size without a check.
  const Font& font = checkFontSize(size);
  refreshShadowFlag();
  // The pen may run past the int range on a text placed far away.
  long long penX = startX;
  long long penY = startY;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      // A newline draws nothing but still uses up an index i, so per-character colours must have
      // an entry for it to stay in step.
      penX = startX;
      penY += font.layout.cellHeight;
      continue;
    }
    const float x = static_cast<float>(penX);
    const float y = static_cast<float>(penY);
    // Queued before the character so that the character is painted over its shadow: the flush runs
    // without a depth test, and later quads cover earlier ones. With the flag on, a character
    // takes two glyphs of the queue.
    if (mDrawFontBG) queueGlyph(c, x + 1.0f, y + 1.0f, kShadowColor, alphaScale, size);
    queueGlyph(c, x, y, colorOf(i), alphaScale, size);
    penX += font.layout.advance;
  }
}

void Alphabet::drawString(const std::string& text, float x, float y, const Color& color, float alphaScale,
                          int size) {
  checkSize(size);
  int px = 0, py = 0;
  toPixels(x, y, px, py);
  queueText(text, px, py, size, alphaScale, [&color](size_t) { return color; });
}

void Alphabet::drawStringIndexedColors(const std::string& text, const std::string& indices,
                                       const std::vector<Color>& palette, float alphaScale, float x, float y,
                                       int size) {
  checkSize(size);
  int px = 0, py = 0;
  toPixels(x, y, px, py);
  // Indices come from layouts, scripts and events: a bad one must not end
  // the frame.
  auto colorOf = [&indices, &palette](size_t i) {
    if (i >= indices.size()) return kWhite;
    // Read as signed, so a byte of 0xFF is -1 and falls to white, as do the other bytes above 127.
    const int index = static_cast<signed char>(indices[i]);
    if (index < 0 || static_cast<size_t>(index) >= palette.size()) return kWhite;
    return palette[static_cast<size_t>(index)];
  };
  queueText(text, px, py, size, alphaScale, colorOf);
}

void Alphabet::queueString(const std::string& text, int x, int y, const Color& color, float alphaScale, int size) {
  // Checked before the push, so that a bad size throws without leaving a record of a string that
  // was never queued.
  checkSize(size);
  // This record only serves reading back; the picture comes from the glyphs queued below.
  mStrings.push_back(QueuedString{text, x, y, color, alphaScale, size});
  queueText(text, x, y, size, alphaScale, [&color](size_t) { return color; });
}

// Places a bar glyph around the boundary before the column. With a cell 8 wide and an advance of
// 6, column 3 gives a text width of 20 less half a cell, x + 16, so the middle of the bar's cell
// sits at x + 20, the right edge of the third character. Column 0 has no character before it and
// moves left by a quarter cell. The bar gets no shadow.
void Alphabet::drawCaret(int row, int column, float x, float y, const Color& color, float alphaScale, int size) {
  checkSize(size);
  refreshShadowFlag();
  y += static_cast<float>(row) * cellHeight(size);
  if (column == 0) {
    x -= cellWidth(size) * 0.25f;
  } else {
    x += textWidth(column, size) - cellWidth(size) * 0.5f;
  }
  int px = 0, py = 0;
  toPixels(x, y, px, py);
  queueGlyph('|', static_cast<float>(px), static_cast<float>(py), color, alphaScale, size);
}

// Appends one quad to the queue of a size that the caller has already checked. The three arrays
// grow together and are filled at the same glyph index, as glDrawArrays reads them in parallel.
void Alphabet::queueGlyph(unsigned char c, float penX, float penY, const Color& color, float alphaScale,
                          int size) {
  const Font& font = kFonts[size];
  GlyphQueue& queue = mQueues[size];
  // Growth comes before the pointers v, t and col are taken, since resize may move the storage.
  // Pointers handed out by glyphVertices and its siblings may go stale here too.
  if (queue.count == queue.capacity) {
    // vector::resize keeps what is queued; the capacity doubles.
    queue.capacity *= 2;
    const size_t glyphs = static_cast<size_t>(queue.capacity);
    queue.vertices.resize(glyphs * kVerticesPerGlyph * kPositionFloats);
    queue.texCoords.resize(glyphs * kVerticesPerGlyph * kTexCoordFloats);
    queue.colors.resize(glyphs * kVerticesPerGlyph * kColorFloats);
  }
  const size_t glyph = static_cast<size_t>(queue.count);

  const float left = penX + kPixelCentre;
  const float top = penY + kPixelCentre;
  const float right = left + font.layout.cellWidth;
  const float bottom = top + font.layout.cellHeight;
  float* v = &queue.vertices[glyph * kVerticesPerGlyph * kPositionFloats];
  // Top left, bottom left, bottom right, top right; the texture coordinates below must keep the
  // same order or the character comes out turned or mirrored.
  const float positions[] = {left, top, left, bottom, right, bottom, right, top};
  for (int k = 0; k < kVerticesPerGlyph * kPositionFloats; ++k) v[k] = positions[k];

  std::pair<int, int> cell = mCells[c];
  // A character without a cell takes the space's cell but still occupies its place in the line.
  if (cell.first < 0) cell = mCells[static_cast<unsigned char>(' ')];
  const float u0 = static_cast<float>(cell.first) * font.pitchU + font.texel;
  const float u1 = u0 + font.cellU;
  // Rows count downwards while v grows upwards, hence the 1 minus. The extra texel skips the edge
  // of the grid cell: row 1 with a pitch of 0.125 and a texel of 0.0078125 gives 1 - 0.1328125 =
  // 0.8671875.
  const float vTop = 1.0f - (static_cast<float>(cell.second) * font.pitchV + font.texel);
  const float vBottom = 1.0f - (static_cast<float>(cell.second) * font.pitchV + font.texel + font.cellV);
  float* t = &queue.texCoords[glyph * kVerticesPerGlyph * kTexCoordFloats];
  const float coords[] = {u0, vTop, u0, vBottom, u1, vBottom, u1, vTop};
  for (int k = 0; k < kVerticesPerGlyph * kTexCoordFloats; ++k) t[k] = coords[k];

  int alpha = gui::truncateToInt(static_cast<float>(color.getAlpha()) * alphaScale);
  // The scale may push alpha out of the byte range: 200 scaled by 1.5 is 300 and is held at 255.
  if (alpha < 0) alpha = 0;
  if (alpha > kMaxByte) alpha = kMaxByte;
  const float rgba[] = {color.getRed() / 255.0f, color.getGreen() / 255.0f, color.getBlue() / 255.0f,
                        static_cast<float>(alpha) / 255.0f};
  float* col = &queue.colors[glyph * kVerticesPerGlyph * kColorFloats];
  // The colour array is read per vertex, so the one colour is written four times.
  for (int vertex = 0; vertex < kVerticesPerGlyph; ++vertex) {
    for (int k = 0; k < kColorFloats; ++k) col[vertex * kColorFloats + k] = rgba[k];
  }
  ++queue.count;
}

// Sets the state the flush relies on: alpha blending, three client arrays and texturing. Without
// the depth test the queue order alone decides what covers what.
void Alphabet::beginText() {
  enableGLCap(GL_BLEND);
  graphics::glCalls().glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  enableGLClientState(GL_VERTEX_ARRAY);
  enableGLClientState(GL_TEXTURE_COORD_ARRAY);
  enableGLClientState(GL_COLOR_ARRAY);
  enableGLCap(GL_TEXTURE_2D);
  disableGLCap(GL_DEPTH_TEST);
  disableGLCap(GL_CULL_FACE);
  gui::checkGLErrors(checkPoint(__LINE__));
}

// Sets fixed values and does not restore what was there before beginText: depth test and culling
// end up on, blending off, and texturing stays on.
void Alphabet::endText() {
  enableGLCap(GL_DEPTH_TEST);
  enableGLCap(GL_CULL_FACE);
  disableGLCap(GL_BLEND);
  disableGLClientState(GL_VERTEX_ARRAY);
  disableGLClientState(GL_TEXTURE_COORD_ARRAY);
  disableGLClientState(GL_COLOR_ARRAY);
  gui::checkGLErrors(checkPoint(__LINE__));
}

void Alphabet::drawQueued() {
  graphics::GLCalls& gl = graphics::glCalls();
  beginText();
  const int width = gui::windowWidth();
  const int height = gui::windowHeight();
  // The matrices are replaced, not pushed, so code that draws after the flush has to load its own.
  setMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  // One unit is one pixel with y growing downwards, which is the space the glyph positions were
  // queued in.
  gl.glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
  setMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  gui::checkGLErrors(checkPoint(__LINE__) + " resX = " + std::to_string(width) + "resY = " + std::to_string(height));
  for (int size = 0; size < kSizeCount; ++size) {
    gui::cacheAndBind(TextureManager::getTexture(mTextures[size]));
    gui::checkGLErrors(checkPoint(__LINE__));
    GlyphQueue& queue = mQueues[size];
    if (queue.count == 0) continue;
    useClientArrays();
    gl.glVertexPointer(kPositionFloats, GL_FLOAT, 0, queue.vertices.data());
    gl.glTexCoordPointer(kTexCoordFloats, GL_FLOAT, 0, queue.texCoords.data());
    gl.glColorPointer(kColorFloats, GL_FLOAT, 0, queue.colors.data());
    gl.glDrawArrays(GL_QUADS, 0, queue.count * kVerticesPerGlyph);
    gui::checkGLErrors(checkPoint(__LINE__));
    // Only the count goes back; capacity and storage stay, so the next frame need not grow them
    // again.
    queue.count = 0;
  }
  endText();
  // The swap makes this flush's strings the last drawn ones and hands the older list to mStrings,
  // where the clear drops it.
  mLastDrawn.swap(mStrings);
  mStrings.clear();
  ++mFlushes;
}

int Alphabet::cellHeightPixels(int size) const { return checkFontSize(size).layout.cellHeight; }
int Alphabet::cellWidthPixels(int size) const { return checkFontSize(size).layout.cellWidth; }
int Alphabet::advancePixels(int size) const { return checkFontSize(size).layout.advance; }

int Alphabet::textWidthPixels(int count, int size) const {
  const Font& font = checkFontSize(size);
  if (count <= 0) return 0;
  // A column count from a layout may be any int; the width stops at the
  // largest int.
  const long long width = font.layout.cellWidth + static_cast<long long>(count - 1) * font.layout.advance;
  return width > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(width);
}

// Undoes the scaling of toPixels. The result depends on the window's size, so a stored value goes
// stale when the window is resized.
float Alphabet::cellHeight(int size) const {
  return static_cast<float>(cellHeightPixels(size)) * gui::kScreenHeight / static_cast<float>(gui::windowHeight());
}
float Alphabet::cellWidth(int size) const {
  return static_cast<float>(cellWidthPixels(size)) * gui::kScreenWidth / static_cast<float>(gui::windowWidth());
}
float Alphabet::advance(int size) const {
  return static_cast<float>(advancePixels(size)) * gui::kScreenWidth / static_cast<float>(gui::windowWidth());
}
float Alphabet::textWidth(int count, int size) const {
  return static_cast<float>(textWidthPixels(count, size)) * gui::kScreenWidth /
         static_cast<float>(gui::windowWidth());
}

// Tries the sizes from large to small and takes the first whose cell fits the height per row and
// whose text width fits the box. A box 40 pixels high with 2 rows allows cells up to 20 pixels.
int Alphabet::getFontToFitConsole(int boxWidth, int boxHeight, int columns, int rows) const {
  float widthPixels = static_cast<float>(boxWidth);
  float heightPixels = static_cast<float>(boxHeight);
  guiUnitsToPixels(widthPixels, heightPixels);
  // No rows would divide by zero; it counts as one.
  const int fittedRows = rows < 1 ? 1 : rows;
  const int pixelsPerRow = gui::truncateToInt(heightPixels / static_cast<float>(fittedRows));
  for (int size = kLarge; size >= kSmall; --size) {
    if (cellHeightPixels(size) <= pixelsPerRow && static_cast<float>(textWidthPixels(columns, size)) <= widthPixels) {
      return size;
    }
  }
  // The fit is made in the window's pixels: a layout that fits a large
  // window may not fit a small one. The text then overflows its box.
  ErrorLog::printError("Alphabet::getFontToFitConsole: can't put %dx%d chars into %dx%d space\n", columns, rows,
                       boxWidth, boxHeight);
  for (int size = kSmall; size <= kLarge; ++size) {
    const Font& font = kFonts[size];
    // The most columns n with textWidthPixels(n) within the width.
    const float room = widthPixels - static_cast<float>(font.layout.cellWidth);
    // The first character needs a whole cell and the others one advance: a width of 58 with cell 8
    // and advance 6 leaves 50, so 1 + 8 = 9 columns, which take 56.
    const int fitColumns = room < 0.0f ? 0 : 1 + gui::truncateToInt(room / static_cast<float>(font.layout.advance));
    const int fitRows = gui::truncateToInt(heightPixels / static_cast<float>(cellHeightPixels(size)));
    ErrorLog::printError("For %s font, try %dx%d chars, or %dx%d box\n", font.layout.name, fitColumns,
                         fitRows, gui::truncateToInt(textWidth(columns, size)),
                         gui::truncateToInt(static_cast<float>(rows) * cellHeight(size)));
  }
  ErrorLog::printTraceStack();
  return kSmall;
}

// Changes the running translation only; text follows after the next pushTranslation.
void Alphabet::translate(float dx, float dy) {
  mTranslationX += dx;
  mTranslationY += dy;
}

void Alphabet::pushTranslation() { mTranslations.emplace_back(mTranslationX, mTranslationY); }

// Goes back to the translation of the matching push and uncovers the entry below it. After
// translate(5, 0), push, translate(3, 0) and pop, the running x is 5 while the saved x is 0 again.
void Alphabet::popTranslation() {
  // A pop too many is ignored and leaves the running translation alone; the saved one then reads
  // as zero.
  if (mTranslations.empty()) return;
  mTranslationX = mTranslations.back().first;
  mTranslationY = mTranslations.back().second;
  mTranslations.pop_back();
}

float Alphabet::savedTranslationX() const { return mTranslations.empty() ? 0.0f : mTranslations.back().first; }
float Alphabet::savedTranslationY() const { return mTranslations.empty() ? 0.0f : mTranslations.back().second; }
