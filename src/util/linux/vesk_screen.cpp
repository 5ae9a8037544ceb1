/*
 * Shows text messages and pictures on the SDL video surface and saves screenshots under the first
 * free number. A message is formatted, split into lines and centred by a MessageScreen, which
 * draws through OpenGL or straight into the pixels, depending on the surface. Its clear() must
 * succeed before printLine() is used, because it sets the first line and, for OpenGL, loads the
 * entry points. The glyph display lists are shared by later messages, while the entry points are
 * fetched anew for each one.
 */
#include "util/linux/vesk_screen.h"

#include "util/linux/vesk_messagefont.h"
#include "util/linux/vesk_paths.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kShotFormat = "%s_shot%d.bmp";
constexpr size_t kPrefsPathLength = 4095;
constexpr int kMaxMessage = 1023;
constexpr int kLineHeight = 15;
// The cell is wider than the 8 pixel glyph, which leaves 2 pixels between letters.
constexpr int kCharWidth = 10;
constexpr int kMarginChars = 2;
// glBitmap origin of the glyphs: the raster position is two rows above
// their bottom, so descenders hang below the line.
constexpr float kGlyphOriginY = 2.0f;

bool exists(const std::string& path) {
  struct stat info;
  // lstat does not follow links, so a dangling link counts as taken and is not replaced by a
  // screenshot.
  return lstat(path.c_str(), &info) == 0;
}

// Writes the picture aside, reads it back, and only then gives it its name.
int saveChecked(SDL_Surface* surface, const std::string& path) {
  std::string temp = path + ".XXXXXX";
  std::vector<char> pattern(temp.begin(), temp.end());
  pattern.push_back('\0');
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return -1;
  // mkstemp is used to reserve an unused name; SDL opens the file again by that name.
  close(fd);
  temp = pattern.data();
  bool good = SDL_SaveBMP(surface, temp.c_str()) == 0;
  if (good) {
    SDL_Surface* back = SDL_LoadBMP(temp.c_str());
    // A picture that cannot be loaded, or comes back in another size, counts as not saved, and the
    // temporary file is removed.
    good = back != nullptr && back->w == surface->w && back->h == surface->h;
    if (back != nullptr) SDL_FreeSurface(back);
  }
  if (good && std::rename(temp.c_str(), path.c_str()) == 0) return 0;
  std::remove(temp.c_str());
  return -1;
}

// The GL entry points of the message screen, fetched by name through SDL
// apart from the display manager's table.
struct MessageGl {
  void(APIENTRY* PixelStorei)(GLenum, GLint) = nullptr;
  GLuint(APIENTRY* GenLists)(GLsizei) = nullptr;
  void(APIENTRY* NewList)(GLuint, GLenum) = nullptr;
  void(APIENTRY* EndList)() = nullptr;
  void(APIENTRY* CallLists)(GLsizei, GLenum, const GLvoid*) = nullptr;
  void(APIENTRY* ListBase)(GLuint) = nullptr;
  void(APIENTRY* Bitmap)(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*) = nullptr;
  void(APIENTRY* PushAttrib)(GLbitfield) = nullptr;
  void(APIENTRY* PopAttrib)() = nullptr;
  void(APIENTRY* ShadeModel)(GLenum) = nullptr;
  void(APIENTRY* Clear)(GLbitfield) = nullptr;
  void(APIENTRY* ClearColor)(GLclampf, GLclampf, GLclampf, GLclampf) = nullptr;
  void(APIENTRY* Color4f)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
  void(APIENTRY* RasterPos2i)(GLint, GLint) = nullptr;
  void(APIENTRY* Flush)() = nullptr;
  void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
  void(APIENTRY* MatrixMode)(GLenum) = nullptr;
  void(APIENTRY* LoadIdentity)() = nullptr;
  void(APIENTRY* Ortho)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) = nullptr;
  void(APIENTRY* Disable)(GLenum) = nullptr;
  void(APIENTRY* DisableClientState)(GLenum) = nullptr;

  template <typename F>
  static bool fetch(F& entry, const char* name) {
    entry = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return entry != nullptr;
  }

  bool load() {
    // Stops at the first entry point that is missing; clearGl() then fails and the message is
    // dropped before any of them is called.
    return fetch(PixelStorei, "glPixelStorei") && fetch(GenLists, "glGenLists") && fetch(NewList, "glNewList") &&
           fetch(EndList, "glEndList") && fetch(CallLists, "glCallLists") && fetch(ListBase, "glListBase") &&
           fetch(Bitmap, "glBitmap") && fetch(PushAttrib, "glPushAttrib") && fetch(PopAttrib, "glPopAttrib") &&
           fetch(ShadeModel, "glShadeModel") && fetch(Clear, "glClear") && fetch(ClearColor, "glClearColor") &&
           fetch(Color4f, "glColor4f") && fetch(RasterPos2i, "glRasterPos2i") && fetch(Flush, "glFlush") &&
           fetch(Viewport, "glViewport") && fetch(MatrixMode, "glMatrixMode") &&
           fetch(LoadIdentity, "glLoadIdentity") && fetch(Ortho, "glOrtho") && fetch(Disable, "glDisable") &&
           fetch(DisableClientState, "glDisableClientState");
  }
};

// The display lists of the glyphs, built on the first GL message.
GLuint gGlyphLists = 0;

// One message being drawn. mLine is the position of the next line: in OpenGL it counts up from the
// bottom edge, so it falls from line to line, while in the pixel path it counts down from the top
// and grows.
class MessageScreen {
public:
  explicit MessageScreen(SDL_Surface* screen)
      : mScreen(screen), mGl((screen->flags & SDL_OPENGL) != 0), mPerLine(screen->w / kCharWidth - kMarginChars) {
    // A screen 640 wide takes 640 / 10 - 2 = 62 characters. A very narrow one would give 0 or
    // less, which could serve neither as divisor nor as step when lines are wrapped.
    if (mPerLine < 1) mPerLine = 1;
  }

  int perLine() const { return mPerLine; }
  int rows() const { return mScreen->h / kLineHeight; }

  bool clear() {
    if (mGl) return clearGl();
    SDL_FillRect(mScreen, nullptr, SDL_MapRGB(mScreen->format, 0, 0, 0));
    mLine = 0;
    return true;
  }

  void printLine(const std::string& text, bool white) {
    const int length = static_cast<int>(text.size());
    // Text is wrapped only when it really overflows: at 640 pixels, 63 characters need 630 and
    // stay on one line, while 65 need 650 and become pieces of 62 and 3. Pieces are never longer
    // than mPerLine, so the recursion goes one level deep.
    if (mScreen->w - kCharWidth * length < 0 && length > mPerLine) {
      for (int start = 0; start < length; start += mPerLine) printLine(text.substr(start, mPerLine), white);
      return;
    }
    // Centres the line: 11 characters on 640 pixels start at (640 - 110) / 2 = 265.
    const int x = (mScreen->w - kCharWidth * length) / 2;
    if (mGl) {
      printGl(text, x, white);
    } else {
      printSoftware(text, x, white);
    }
  }

private:
  bool clearGl() {
    if (!mCalls.load()) return false;
    const MessageGl& gl = mCalls;
    // The first line lies one line height below the top edge, at 465 on a screen 480 high.
    mLine = mScreen->h - kLineHeight;
    // State left on by earlier drawing could hide, clip or recolour the text. These settings are
    // not put back afterwards, so code that draws after a message has to set its own.
    const GLenum off[] = {GL_LIGHTING,   GL_COLOR_MATERIAL, GL_SCISSOR_TEST, GL_STENCIL_TEST,
                          GL_DEPTH_TEST, GL_ALPHA_TEST,     GL_BLEND,        GL_DITHER,
                          GL_INDEX_LOGIC_OP, GL_COLOR_LOGIC_OP, GL_FOG};
    for (GLenum capability : off) gl.Disable(capability);
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.DisableClientState(GL_VERTEX_ARRAY);
    gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.ShadeModel(GL_FLAT);
    gl.Viewport(0, 0, mScreen->w, mScreen->h);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    // One unit is one pixel, with the origin at the bottom left, so raster positions can be given
    // in pixels.
    gl.Ortho(0, mScreen->w, 0, mScreen->h, -1, 1);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    if (gGlyphLists == 0) {
      // Each glyph row is a single byte; the default alignment of 4 would skip three bytes after
      // every row. The bitmaps are unpacked while the lists are compiled, so this matters only
      // here.
      gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // glGenLists answers 0 on failure; the loop is then skipped and the next message tries
      // again.
      gGlyphLists = gl.GenLists(kVeskGlyphCount);
      for (int code = 0; code < kVeskGlyphCount && gGlyphLists != 0; ++code) {
        gl.NewList(gGlyphLists + code, GL_COMPILE);
        gl.Color4f(0.0f, 1.0f, 0.0f, 1.0f);
        // Each glyph moves the raster position on by kCharWidth, so a whole string can be drawn
        // from one starting position.
        gl.Bitmap(kVeskGlyphSize, kVeskGlyphSize, 0.0f, kGlyphOriginY, static_cast<GLfloat>(kCharWidth), 0.0f,
                  vesk_messageglyph(code));
        gl.EndList();
      }
    }
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);  // black, as on a screen without GL
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
  }

  void printGl(const std::string& text, int x, bool white) {
    const MessageGl& gl = mCalls;
    const float level = white ? 1.0f : 0.0f;
    gl.Color4f(level, level, level, 1.0f);
    // The raster position takes over the colour current at this moment, so the colour has to be
    // set before it.
    gl.RasterPos2i(x, mLine);
    // Saves the caller's list base, which glPopAttrib brings back after the text.
    gl.PushAttrib(GL_LIST_BIT);
    // The base is added to each character code, so "A" (65) calls list gGlyphLists + 65.
    gl.ListBase(gGlyphLists);
    gl.CallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    gl.PopAttrib();
    mLine -= kLineHeight;
    // Past the bottom edge, output starts again at the top line.
    if (mLine <= 0) mLine = mScreen->h - kLineHeight;
    gl.Flush();
  }

  void printSoftware(const std::string& text, int x, bool white) {
    const Uint8 level = white ? 255 : 0;
    const Uint32 color = SDL_MapRGB(mScreen->format, level, level, level);
    // Only some surfaces need a lock. If it is needed and fails, no pixels are touched, but the
    // line still advances.
    const bool locked = SDL_MUSTLOCK(mScreen) && SDL_LockSurface(mScreen) == 0;
    if (!SDL_MUSTLOCK(mScreen) || locked) {
      for (unsigned char c : text) {
        // A code above 127 has no glyph and leaves a gap one character wide.
        if (const uint8_t* glyph = vesk_messageglyph(c)) drawGlyph(glyph, x, mLine, color);
        x += kCharWidth;
      }
    }
    if (locked) SDL_UnlockSurface(mScreen);
    // Four zeros update the whole screen; SDL wants the surface unlocked by then.
    SDL_UpdateRect(mScreen, 0, 0, 0, 0);
    mLine += kLineHeight;
  }

  void drawGlyph(const uint8_t* glyph, int left, int top, Uint32 color) {
    for (int row = 0; row < kVeskGlyphSize; ++row) {
      const uint8_t bits = glyph[kVeskGlyphSize - 1 - row];  // stored bottom row first
      for (int column = 0; column < kVeskGlyphSize; ++column) {
        // The top bit is the leftmost pixel: 0xC0 sets columns 0 and 1.
        if (bits & (0x80u >> column)) putPixel(left + column, top + row, color);
      }
    }
  }

  // Pixels off the surface (lines below the bottom) are dropped.
  void putPixel(int x, int y, Uint32 color) {
    if (x < 0 || y < 0 || x >= mScreen->w || y >= mScreen->h) return;
    const int bytes = mScreen->format->BytesPerPixel;
    // The pitch is the length of a row in bytes, which can include padding, so it cannot be
    // replaced by width times pixel size.
    Uint8* p = static_cast<Uint8*>(mScreen->pixels) + y * mScreen->pitch + x * bytes;
    switch (bytes) {
      case 1:
        *p = static_cast<Uint8>(color);
        break;
      case 2: {
        const Uint16 value = static_cast<Uint16>(color);
        std::memcpy(p, &value, sizeof value);
        break;
      }
      case 3:
        for (int i = 0; i < 3; ++i) {
          // Puts the bytes in the machine's order: 0x112233 is stored as 33 22 11 on little endian
          // and as 11 22 33 on big endian.
          const int shift = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 8 * (2 - i) : 8 * i;
          p[i] = static_cast<Uint8>(color >> shift);
        }
        break;
      case 4:
        std::memcpy(p, &color, sizeof color);
        break;
      default:
        break;
    }
  }

  SDL_Surface* mScreen;
  bool mGl;
  int mPerLine;
  int mLine = 0;
  MessageGl mCalls;
};

// Gives one part more than there are newlines: "a\n" becomes "a" and an empty part, and empty text
// becomes one empty part.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

int vesk_screenshot(SDL_Surface* surface) {
  if (surface == nullptr) surface = SDL_GetVideoSurface();
  if (surface == nullptr) return -1;
  char name[PATH_MAX];
  char path[kPrefsPathLength + 1];
  // Counting starts at 1 each time, so a number freed by a deleted picture is used again.
  for (int n = 1; n < INT_MAX; ++n) {
    std::snprintf(name, sizeof name, kShotFormat, vesk_getproductname(), n);
    vesk_getprefspath(name, path, kPrefsPathLength);
    if (!exists(path)) return saveChecked(surface, path);
  }
  return -1;
}

int vesk_showbmp(const char* path, SDL_Surface* surface) {
  if (path == nullptr || surface == nullptr) return 0;
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (file == nullptr) return 0;
  // The 1 makes SDL close the file, also when loading fails.
  SDL_Surface* picture = SDL_LoadBMP_RW(file, 1);
  if (picture == nullptr) return 0;
  SDL_Rect place;
  place.x = static_cast<Sint16>((surface->w - picture->w) / 2);
  place.y = static_cast<Sint16>((surface->h - picture->h) / 2);
  place.w = static_cast<Uint16>(picture->w);
  place.h = static_cast<Uint16>(picture->h);
  // SDL clips the rectangle and writes the result back into place, so the update below covers only
  // the visible part. A picture 800 wide on a 640 screen starts at -80 and ends up as x 0, width
  // 640.
  SDL_BlitSurface(picture, nullptr, surface, &place);
  SDL_UpdateRect(surface, place.x, place.y, place.w, place.h);
  SDL_FreeSurface(picture);
  return 1;
}

void vesk_showmessage(const char* format, ...) {
  SDL_Surface* screen = SDL_GetVideoSurface();
  if (screen == nullptr || format == nullptr) return;
  char buffer[kMaxMessage + 1];
  va_list args;
  va_start(args, format);
  // Longer messages are cut to kMaxMessage characters.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);

  MessageScreen message(screen);
  if (!message.clear()) return;
  const std::vector<std::string> lines = splitLines(buffer);
  int count = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {  // the part after the last newline is not counted
    // At 62 characters a line, 100 characters count as 100 / 62 + 1 = 2 rows, and an empty line
    // counts as 1.
    count += static_cast<int>(lines[i].size()) / message.perLine() + 1;
  }
  const int half = (message.rows() - count) / 2;
  if (half >= 0) {
    // Empty lines draw nothing and only move the position down. With 32 rows and 2 counted, half
    // is 15 and 16 lines are skipped; a text taller than the screen starts at the top.
    for (int i = 0; i < half + 1; ++i) message.printLine(std::string(), false);
  }
  for (const std::string& line : lines) message.printLine(line, true);
}
