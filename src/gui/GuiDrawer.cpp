/*
 * Draws lines and rectangles flat in the x-z plane, with y at zero. Outlines go through drawLines,
 * which offsets each segment to both sides, finds where neighbouring sides meet and sends one quad
 * strip; filled shapes go to OpenGL directly. The strip buffers and the default texture are shared
 * by all drawers without a lock, so drawing must stay on one thread. Untextured drawing switches
 * GL_TEXTURE_2D off and leaves it on afterwards.
 */
#include "gui/GuiDrawer.h"

#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/TextureManager.h"
#include "gui/GuiEngineLink.h"
#include "gui/GuiMode.h"
#include "util/ErrorLog.h"
#include "util/Vector.h"

namespace {

// Compared with a product of unscaled segment lengths, so very short segments count as parallel
// too: two at right angles, each 0.005 long, give 0.000025.
constexpr float kParallel = 0.0001f;
constexpr int kVertexFloats = 3;
constexpr int kTexCoordFloats = 2;

// One side of a segment: the line through start with direction d.
struct SideLine {
  float x;
  float z;
  float dx;
  float dz;
};

// Entry i of sideA and sideB belongs to segment i. vertices and texCoords grow together through
// addVertex, which keeps three and two floats for each vertex in step.
struct StripBuffers {
  std::vector<float> vertices;
  std::vector<float> texCoords;
  std::vector<SideLine> sideA;
  std::vector<SideLine> sideB;
};

// Shared by every drawer: drawing allocates only when a line is longer
// than any before it.
StripBuffers& strip() {
  static StripBuffers buffers;
  return buffers;
}

// The default line texture, fetched from the texture manager the first
// time a textured line needs it and kept for the rest of the run.
graphics::Texture* sOutline = nullptr;
bool sOutlineFetched = false;

graphics::Texture* outline() {
  // The flag and not the pointer records the fetch, so a null result is not asked for again at
  // every line.
  if (!sOutlineFetched) {
    sOutlineFetched = true;
    sOutline = TextureManager::getTexture(TextureManager::getHandle(GuiDrawer::kOutlineTexture));
  }
  return sOutline;
}

// Where the same side of the previous and the current segment cross; the
// current start when they are nearly parallel.
void join(const SideLine& previous, const SideLine& current, float& x, float& z) {
  // Solves for the t at which the previous line meets the current one. A previous side from (1, 0)
  // with direction (0, 10) and a current one from (0, 9) with direction (10, 0) give den 100 and t
  // 0.9, hence the point (1, 9).
  const float den = previous.dz * current.dx - previous.dx * current.dz;
  if (den >= kParallel || den <= -kParallel) {
    const float t = ((current.z - previous.z) * current.dx - (current.x - previous.x) * current.dz) / den;
    x = previous.x + t * previous.dx;
    z = previous.z + t * previous.dz;
  } else {
    x = current.x;
    z = current.z;
  }
}

void addVertex(StripBuffers& b, float x, float z, float u, float v) {
  b.vertices.push_back(x);
  b.vertices.push_back(0.0f);
  b.vertices.push_back(z);
  b.texCoords.push_back(u);
  b.texCoords.push_back(v);
}

// Only the converted x is used, so the horizontal scale sets the thickness of lines in both
// directions.
float halfWidthUnits(float widthPixels) {
  float x = widthPixels * 0.5f;
  float y = 0.0f;
  pixelsToGuiUnits(x, y);
  return x;
}

}  // namespace

// Fetches nothing itself: the result is null until a textured line without its own texture has
// been drawn.
graphics::Texture* GuiDrawer::outlineTexture() { return sOutline; }

void GuiDrawer::drawLines(const std::vector<math::Point>& points, Color color, bool loop, float halfWidth,
                          bool textured, graphics::Texture* texture) {
  const int n = static_cast<int>(points.size());
  // A single point would make uStep divide by zero and leave an open line without a side to end
  // on.
  if (n < 2) {
    ErrorLog::printError(
        "Drawing Lines with GuiDrawer with only %d points -- you need at least 2 points to draw lines, brainiac.\n", n);
    return;
  }
  if (n == 2 && loop) {
    ErrorLog::printError(
        "Drawing Looped Lines with GuiDrawer with only 2 points -- believe you me, you don't want to draw a loop "
        "between two points... intersecting parallel lines is rather horrific.\n");
  }
  if (textured) {
    if (texture == nullptr) texture = outline();
    gui::cacheAndBind(texture);
  } else {
    disableGLCap(GL_TEXTURE_2D);
  }

  StripBuffers& b = strip();
  b.vertices.clear();
  b.texCoords.clear();
  b.sideA.clear();
  b.sideB.clear();
  // A loop has one segment more, from the last point back to the first: four points give four
  // segments instead of three.
  const int segments = loop ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    const math::Point& start = points[static_cast<size_t>(i)];
    const math::Point& end = points[static_cast<size_t>((i + 1) % n)];
    const float dx = end.x - start.x;
    const float dz = end.z - start.z;
    // The direction turned by a quarter. A segment along x with dx 10 gets (0, 0, 10), cut to
    // halfWidth, so side A lies towards positive z and side B opposite.
    math::Vector offset(-dz, 0.0f, dx);
    offset.setLength(halfWidth);
    b.sideA.push_back(SideLine{start.x + offset.x, start.z + offset.z, dx, dz});
    b.sideB.push_back(SideLine{start.x - offset.x, start.z - offset.z, dx, dz});
  }
  // An open line of three points with u from 0 to 1 gets 0, 0.5 and, from the closing pair, 1.
  const float uStep = (mU1 - mU0) / static_cast<float>(n - 1);
  for (int k = 0; k < segments; ++k) {
    float ax, az, bx, bz;
    // The first point of an open line has no previous segment to join, so its end is cut square.
    if (k == 0 && !loop) {
      ax = b.sideA[0].x;
      az = b.sideA[0].z;
      bx = b.sideB[0].x;
      bz = b.sideB[0].z;
    } else {
      // Adding segments keeps the index from going negative: at k 0 in a loop of four, p is 3.
      const int p = (k - 1 + segments) % segments;
      join(b.sideA[static_cast<size_t>(p)], b.sideA[static_cast<size_t>(k)], ax, az);
      join(b.sideB[static_cast<size_t>(p)], b.sideB[static_cast<size_t>(k)], bx, bz);
    }
    const float u = mU0 + static_cast<float>(k) * uStep;
    addVertex(b, ax, az, u, mV0);
    addVertex(b, bx, bz, u, mV1);
  }
  if (loop) {
    // Repeats the first pair to close the strip: elements 0 and 2 are x and z on side A, 3 and 5
    // those on side B. They are passed by value, so the buffer may grow meanwhile.
    addVertex(b, b.vertices[0], b.vertices[2], 0.0f, 0.0f);
    addVertex(b, b.vertices[3], b.vertices[5], 0.0f, 1.0f);
  } else {
    const SideLine& a = b.sideA.back();
    const SideLine& s = b.sideB.back();
    // dx and dz keep the segment's full length, so start plus direction is its far end.
    addVertex(b, a.x + a.dx, a.z + a.dz, mU1, mV0);
    addVertex(b, s.x + s.dx, s.z + s.dz, mU1, mV1);
  }

  graphics::GLCalls& gl = graphics::glCalls();
  // With the colour array off, the single colour set below applies to the whole strip.
  disableGLClientState(GL_COLOR_ARRAY);
  enableGLClientState(GL_TEXTURE_COORD_ARRAY);
  enableGLClientState(GL_VERTEX_ARRAY);
  gl.glColor4ubv(color.getData());
  // The pointers below are memory addresses; with a buffer object bound, OpenGL would read them as
  // offsets into it.
  useClientArrays();
  gl.glVertexPointer(kVertexFloats, GL_FLOAT, 0, b.vertices.data());
  gl.glTexCoordPointer(kTexCoordFloats, GL_FLOAT, 0, b.texCoords.data());
  // The count is in vertices, not floats: a looped rectangle has five pairs, so 30 floats make 10
  // vertices.
  gl.glDrawArrays(GL_QUAD_STRIP, 0, static_cast<GLsizei>(b.vertices.size() / kVertexFloats));
  if (!textured) enableGLCap(GL_TEXTURE_2D);
}

void GuiDrawer::drawLinesPixels(const std::vector<math::Point>& points, Color color, bool loop, float widthPixels,
                                bool textured, graphics::Texture* texture) {
  drawLines(points, color, loop, halfWidthUnits(widthPixels), textured, texture);
}

void GuiDrawer::drawLine(float x1, float y1, float x2, float y2, Color color, int widthPixels) {
  const std::vector<math::Point> points = {math::Point(x1, 0.0f, y1), math::Point(x2, 0.0f, y2)};
  drawLines(points, color, false, halfWidthUnits(static_cast<float>(widthPixels)), false, nullptr);
}

void GuiDrawer::drawRectangle(float x1, float y1, float x2, float y2, Color color, bool filled,
                              int lineWidthPixels) {
  // lineWidthPixels plays no part in a filled rectangle.
  if (filled) {
    graphics::GLCalls& gl = graphics::glCalls();
    disableGLCap(GL_TEXTURE_2D);
    gl.glColor4ubv(color.getData());
    gl.glBegin(GL_QUADS);
    gl.glVertex3f(x1, 0.0f, y1);
    gl.glVertex3f(x1, 0.0f, y2);
    gl.glVertex3f(x2, 0.0f, y2);
    gl.glVertex3f(x2, 0.0f, y1);
    gl.glEnd();
    enableGLCap(GL_TEXTURE_2D);
    return;
  }
  const std::vector<math::Point> points = {math::Point(x1, 0.0f, y1), math::Point(x1, 0.0f, y2),
                                           math::Point(x2, 0.0f, y2), math::Point(x2, 0.0f, y1)};
  drawLines(points, color, true, halfWidthUnits(static_cast<float>(lineWidthPixels)), false, nullptr);
}

void GuiDrawer::drawChamferedRectangle(float x1, float y1, float x2, float y2, Color color, bool filled,
                                       int lineWidthPixels) {
  // Half the line width is also the size of the corner cut, so it shapes the filled form too. With
  // k 2 the corner (0, 0) becomes (0, 2) and (2, 0). Sides shorter than 2k would put the corners
  // out of order.
  const float k = halfWidthUnits(static_cast<float>(lineWidthPixels));
  const std::vector<math::Point> corners = {
      math::Point(x1, 0.0f, y1 + k), math::Point(x1, 0.0f, y2 - k), math::Point(x1 + k, 0.0f, y2),
      math::Point(x2 - k, 0.0f, y2), math::Point(x2, 0.0f, y2 - k), math::Point(x2, 0.0f, y1 + k),
      math::Point(x2 - k, 0.0f, y1), math::Point(x1 + k, 0.0f, y1)};
  if (!filled) {
    drawLines(corners, color, true, k, false, nullptr);
    return;
  }
  graphics::GLCalls& gl = graphics::glCalls();
  disableGLCap(GL_TEXTURE_2D);
  gl.glColor4ubv(color.getData());
  // GL_POLYGON needs a convex outline with its corners in order around it, as listed above.
  gl.glBegin(GL_POLYGON);
  for (const math::Point& corner : corners) gl.glVertex3f(corner.x, 0.0f, corner.z);
  gl.glEnd();
  enableGLCap(GL_TEXTURE_2D);
}
