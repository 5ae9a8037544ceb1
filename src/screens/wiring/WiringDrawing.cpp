/*
 * Turns the panel positions held by tile proxies and wires into OpenGL quads and GuiDrawer strips,
 * and tests points and bands against the same geometry. Wire ends come from WireTagPlacer and tag
 * centres from the wire's stored tag position, so a tag is hit where it is drawn, provided the
 * placer has set that position first. Textures, the lookup key and the two-point strip live in
 * function-local statics shared by successive calls, so the drawing functions must not run at the
 * same time on several threads.
 */
#include "screens/wiring/WiringDrawing.h"

#include "screens/wiring/WireTagPlacer.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/TextureManager.h"
#include "gui/GuiDrawer.h"
#include "gui/GuiEngineLink.h"
#include "util/Color.h"
#include "util/SlowableClock.h"
#include "util/StringUtil.h"
#include "util/Vector.h"
#include "wiring/ComponentProxy.h"
#include "wiring/LogicalWire.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

const Color kHighlightColor(255, 255, 255, 255);
const Color kTagColor(200, 200, 200, 255);
constexpr int kTileRed = 63;
constexpr int kTileGreen = 111;
constexpr int kTileBlue = 150;
constexpr float kHaloGrey = 0.8f;

// Borrowed, not owned: a clock passed to setClock must outlive its use here, and passing null goes
// back to the process clock.
SlowableClock* sClock = nullptr;

// Textures fetched once and held for the run.
graphics::Texture* fetched(const char* name, graphics::Texture*& slot, bool& done) {
  // The flag is set before the lookup and is separate from the slot, so a lookup that returns null
  // is remembered too and is not repeated every frame.
  if (!done) {
    done = true;
    slot = TextureManager::getTexture(TextureManager::getHandle(name));
  }
  return slot;
}

graphics::Texture* wireTexture() {
  static graphics::Texture* texture = nullptr;
  static bool done = false;
  return fetched(wiring_drawing::kWireTexture, texture, done);
}

graphics::Texture* tagTexture() {
  static graphics::Texture* texture = nullptr;
  static bool done = false;
  return fetched(wiring_drawing::kTagTexture, texture, done);
}

// The tile textures by lower-case name. The key buffer is reused, so a
// cache hit allocates nothing.
graphics::Texture* tileTexture(const std::string& name) {
  // A null result is stored like any other, so a tile whose texture is missing costs one lookup
  // and is then drawn in the plain colour.
  static std::map<std::string, graphics::Texture*> cache;
  static std::string key;
  key.assign(name);
  toLowerCase(key);
  auto found = cache.find(key);
  if (found == cache.end()) {
    found = cache.emplace(key, TextureManager::getTexture(TextureManager::getHandle(key))).first;
  }
  return found->second;
}

// The two points of a strip; reused from one strip to the next.
std::vector<math::Point>& strip(const math::Point& a, const math::Point& b) {
  // The caller gets a reference to the shared buffer, so the next call to strip overwrites it.
  // Each strip must be drawn before another is asked for.
  static std::vector<math::Point> points(2);
  points[0] = a;
  points[1] = b;
  return points;
}

Color withAlpha(Color color, float alpha) {
  // Scales the colour's own alpha instead of replacing it, and cuts off the fraction: 255 at alpha
  // 0.5 is 127.5 and becomes 127. The step through int matters because converting a negative float
  // straight to unsigned is undefined.
  color.setAlpha(static_cast<unsigned>(static_cast<int>(static_cast<float>(color.getAlpha()) * alpha)));
  return color;
}

Color wireColor(const LogicalWire& wire, float alpha) { return withAlpha(Color(wire.getWireColor() + 1), alpha); }

// Keeps the low eight bits, so a value above 255 wraps and does not saturate: 150 at brightness 2
// is 300 and gives 44.
unsigned lowByte(float value) { return static_cast<unsigned>(static_cast<int>(value)) & 0xffu; }

// Interpolates between the ends, with 0 at the start and 1 at the end: from (100, 100) to (500,
// 300), a tag position of 0.5 gives (300, 200). Drawing and hit testing both use it and must keep
// doing so.
math::Point tagCentre(const LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& dest) {
  const math::Point start = WireTagPlacer::wireStart(wire, source);
  const math::Point end = WireTagPlacer::wireEnd(wire, dest);
  const float t = wire.getTagPosition();
  return math::Point(start.x + t * (end.x - start.x), start.y + t * (end.y - start.y), 0.0f);
}

// Panel points (x, y) as GUI points (x, 0, y).
math::Point guiPoint(float x, float y) { return math::Point(x, 0.0f, y); }

}  // namespace

namespace wiring_drawing {

SlowableClock& clock() { return sClock != nullptr ? *sClock : *SlowableClock::getInstance(); }
void setClock(SlowableClock* clock) { sClock = clock; }

}  // namespace wiring_drawing

// Paints the halo of a selected tile first and the tile second, so only a border of the halo stays
// visible. Texturing is expected to be on at entry and is on again at exit, whichever branch runs.
void drawComponentTile(const ComponentProxy& proxy, float, float, float, float, float brightness, float alpha) {
  using wiring_drawing::TILE_SIZE;
  graphics::GLCalls& gl = graphics::glCalls();
  const float x = proxy.getPanelX();
  const float y = proxy.getPanelY();
  graphics::Texture* texture = nullptr;
  if (!proxy.getTextureName().empty()) {
    texture = tileTexture(proxy.getTextureName());
    if (texture != nullptr && texture->isNotCached()) texture->cache();
  }
  if (proxy.isSelected()) {
    // The border is 0.05 of 250, so 12.5 panel units on each side.
    const float m = wiring_drawing::kHaloFraction * TILE_SIZE;
    disableGLCap(GL_TEXTURE_2D);
    gl.glColor4f(kHaloGrey, kHaloGrey, kHaloGrey, alpha);
    gl.glBegin(GL_QUADS);
    gl.glVertex3f(x - m, 0.0f, y - m);
    gl.glVertex3f(x - m, 0.0f, y + TILE_SIZE + m);
    gl.glVertex3f(x + TILE_SIZE + m, 0.0f, y + TILE_SIZE + m);
    gl.glVertex3f(x + TILE_SIZE + m, 0.0f, y - m);
    gl.glEnd();
    enableGLCap(GL_TEXTURE_2D);
  }
  if (texture != nullptr) {
    texture->bind();
    gl.glColor4f(brightness, brightness, brightness, alpha);
  } else {
    // Without a texture the tile is a flat quad. Texturing has to be off here, or the texture last
    // bound would colour it.
    disableGLCap(GL_TEXTURE_2D);
    gl.glColor4ub(static_cast<GLubyte>(lowByte(kTileRed * brightness)),
                  static_cast<GLubyte>(lowByte(kTileGreen * brightness)),
                  static_cast<GLubyte>(lowByte(kTileBlue * brightness)), static_cast<GLubyte>(lowByte(255.0f * alpha)));
  }
  gl.glBegin(GL_QUADS);
  // The texture's v axis runs against the panel's y: v is 1 on the edge at y and 0 on the edge at
  // y + TILE_SIZE.
  gl.glTexCoord2f(0.0f, 1.0f);
  gl.glVertex3f(x, 0.0f, y);
  gl.glTexCoord2f(0.0f, 0.0f);
  gl.glVertex3f(x, 0.0f, y + TILE_SIZE);
  gl.glTexCoord2f(1.0f, 0.0f);
  gl.glVertex3f(x + TILE_SIZE, 0.0f, y + TILE_SIZE);
  gl.glTexCoord2f(1.0f, 1.0f);
  gl.glVertex3f(x + TILE_SIZE, 0.0f, y);
  gl.glEnd();
  if (texture == nullptr) enableGLCap(GL_TEXTURE_2D);
}

void drawWire(const LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& dest, float, float, float,
              float, float alpha) {
  using namespace wiring_drawing;
  const math::Point start = WireTagPlacer::wireStart(wire, source);
  const math::Point end = WireTagPlacer::wireEnd(wire, dest);
  std::vector<math::Point>& points = strip(guiPoint(start.x, start.y), guiPoint(end.x, end.y));
  GuiDrawer drawer;
  drawer.setU0(kTextureStart);
  drawer.setU1(1.0f);
  // The texture slides along the wire for the first moments of every
  // cycle, counted from the wire's creation; a creation time ahead of the
  // clock gives a negative remainder and slides too.
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(wiring_drawing::clock().getMillisecondsSinceStart()) -
                                               static_cast<uint32_t>(wire.getCTime()));
  // At 3100 ms the remainder is 100 and the slide 0.25, so U runs from -0.18 to 0.75. The slide
  // nears one whole texture at 399 and is dropped at 400. The subtraction above is done unsigned
  // so that it wraps and cannot overflow.
  const int32_t m = elapsed % kPulsePeriod;
  if (m < kPulseLength) {
    const float slide = static_cast<float>(m) / static_cast<float>(kPulseLength);
    drawer.setU0(drawer.getU0() - slide);
    drawer.setU1(drawer.getU1() - slide);
  }
  // The highlight is a wider strip under the wire: 40 against 30 units leaves 5 showing on each
  // side. It must be drawn before the wire. drawLines is given half the width.
  if (wire.isSelected()) {
    drawer.drawLines(points, withAlpha(kHighlightColor, alpha), false, kSelectedWireWidth * 0.5f, true,
                     wireTexture());
  }
  drawer.drawLines(points, wireColor(wire, alpha), false, kWireWidth * 0.5f, true, wireTexture());
}

void drawWireTag(const LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& dest, float, float,
                 float, float, float alpha) {
  using namespace wiring_drawing;
  const math::Point start = WireTagPlacer::wireStart(wire, source);
  const math::Point end = WireTagPlacer::wireEnd(wire, dest);
  math::Vector u(end.x - start.x, end.y - start.y, 0.0f);
  // A wire of no length has no direction to point a tag in.
  if (u.lengthSquared() <= 0.0f) return;
  // From here u is the wire's direction scaled to 55 units. The outer strip runs from 66 units
  // behind the centre to 82.5 ahead, and the inner one 55 each way, so the wire's colour frames
  // the inner arrow.
  u.setLength(kTagHalfLength);
  const math::Point c = tagCentre(wire, source, dest);
  GuiDrawer drawer;
  drawer.setU0(kTextureStart);
  drawer.setU1(1.0f);
  drawer.drawLines(strip(guiPoint(c.x - kTagBehind * u.x, c.y - kTagBehind * u.y),
                         guiPoint(c.x + kTagAhead * u.x, c.y + kTagAhead * u.y)),
                   wireColor(wire, alpha), false, kTagOuterWidth * 0.5f, true, tagTexture());
  const Color inner = wire.isSelected() ? kHighlightColor : kTagColor;
  drawer.drawLines(strip(guiPoint(c.x - u.x, c.y - u.y), guiPoint(c.x + u.x, c.y + u.y)), withAlpha(inner, alpha), false,
                   kTagInnerWidth * 0.5f, true, tagTexture());
}

int tileContainsPoint(const ComponentProxy& proxy, float x, float y) {
  const float left = proxy.getPanelX();
  const float top = proxy.getPanelY();
  const bool inside = left < x && x < left + wiring_drawing::TILE_SIZE && top < y && y < top + wiring_drawing::TILE_SIZE;
  return inside ? proxy.getID() : 0;
}

bool tileInRect(const ComponentProxy& proxy, float minX, float minY, float maxX, float maxY, bool overlap) {
  const float x = proxy.getPanelX();
  const float y = proxy.getPanelY();
  const float s = wiring_drawing::TILE_SIZE;
  const float cornersX[4] = {x, x + s, x + s, x};
  const float cornersY[4] = {y, y, y + s, y + s};
  int inside = 0;
  for (int i = 0; i < 4; ++i) {
    if (minX < cornersX[i] && cornersX[i] < maxX && minY < cornersY[i] && cornersY[i] < maxY) ++inside;
  }
  // Only corners are counted. A tile at (0, 0) and a band from (100, 100) to (400, 400) share the
  // corner (250, 250) alone, so the tile passes with overlap and fails without it.
  return overlap ? inside > 0 : inside == 4;
}

int wireTagContainsPoint(const LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& dest, float x,
                         float y) {
  const math::Point c = tagCentre(wire, source, dest);
  const float dx = x - c.x;
  const float dy = y - c.y;
  const float r = wiring_drawing::kTagHitRadius;
  // Compares squares and so needs no root. A point offset by (48, 64) is exactly 80 away and
  // misses.
  return dx * dx + dy * dy < r * r ? wire.getID() : 0;
}
