// Compiled alone: its kSource has the name of other files' constants here.
#include "graphics/DebugDrawing.h"

#include "graphics/EngineHost.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "util/Matrix4.h"

#include <algorithm>

namespace {

const char kSource[] = "graphicsDebug";
constexpr int kBeforeBoxLine = 431;
constexpr int kAfterBoxLine = 556;
constexpr float kSideTick = 0.5f;
constexpr float kFrontTick = 0.25f;

// The arrows in named are found again by label and are not passed to expire; the other two lists
// are.
struct DebugQueues {
  std::vector<DebugVector> vectors;
  std::vector<DebugVector> named;
  std::vector<DebugBox> boxes;
};

// Built on first use, so the lists exist however early the first call comes. Every function here
// works on this one set.
DebugQueues& queues() {
  static DebugQueues q;
  return q;
}

// tick changes the item as it tests it, and remove_if tests each item once, so every call costs an
// item exactly one frame. An item queued with 2 survives the first call and goes at the second;
// one queued with 0 goes at the first. The survivors keep their order.
template <class Item>
void expire(std::vector<Item>& items) {
  items.erase(std::remove_if(items.begin(), items.end(), [](Item& item) { return item.tick(); }), items.end());
}

}  // namespace

void addDebugVector(const math::Point& base, const math::Vector& vector, const Color& color, int frames) {
  DebugVector arrow(base, vector);
  arrow.setColor(color);
  arrow.setFramesLeft(frames);
  queues().vectors.push_back(arrow);
}

void drawDebugVectors() {
  disableGLCap(GL_TEXTURE_2D);
  for (const DebugVector& arrow : queues().vectors) arrow.draw();
  enableGLCap(GL_TEXTURE_2D);
}

void expireDebugVectors() { expire(queues().vectors); }

const std::vector<DebugVector>& getDebugVectors() { return queues().vectors; }

// A known label keeps its arrow's colour, up vector and place in the list; only the base and
// direction change. A linear search is used, and a new label gets the default colour.
void setNamedDebugVector(const std::string& label, const math::Position& position) {
  for (DebugVector& arrow : queues().named) {
    if (arrow.hasLabel(label)) {
      arrow.setFromPosition(position);
      return;
    }
  }
  DebugVector arrow(position);
  arrow.setLabel(label);
  queues().named.push_back(arrow);
}

void drawNamedDebugVectors() {
  for (const DebugVector& arrow : queues().named) arrow.draw();
}

const std::vector<DebugVector>& getNamedDebugVectors() { return queues().named; }

void addDebugBox(const math::Box& box, const Color& color, int frames) {
  DebugBox debugBox(box, color);
  debugBox.setFramesLeft(frames);
  queues().boxes.push_back(debugBox);
}

void drawDebugBoxes() {
  for (const DebugBox& box : queues().boxes) box.draw();
}

void expireDebugBoxes() { expire(queues().boxes); }

const std::vector<DebugBox>& getDebugBoxes() { return queues().boxes; }

void drawBoundingBox(const math::Box& box, const Color& color) {
  const graphics::GLCalls& gl = graphics::glCalls();
  disableGLCap(GL_BLEND);
  disableGLCap(GL_TEXTURE_2D);
  // Lets the lines show through whatever stands in front of them.
  disableGLCap(GL_DEPTH_TEST);
  graphics::checkGLErrors(kSource, kBeforeBoxLine);
  gl.glColor3ub(color.getRed(), color.getGreen(), color.getBlue());
  setMatrixMode(GL_MODELVIEW);
  gl.glPushMatrix();
  gl.glLoadMatrixf(getViewMatrix().getData());
  // The box's first axis becomes local x and its third the up direction, so the corners below can
  // be given as plain half extents about the centre.
  const math::Matrix4 frame(math::Position(box.center, box.axis[0], box.axis[2]));
  gl.glMultMatrixf(frame.getData());
  gl.glLineWidth(1.0f);
  const float a = box.halfExtent[0], b = box.halfExtent[1];
  // Each two entries make one line: the four sides, each followed by its tick, then the line from
  // the centre. A side's tick is scaled by the other half extent. With a = 4 and b = 2 the front
  // tick runs from x = 4 to 5, the tick on the +y side from y = 2 to 4, and the centre line ends
  // at x = 1.
  const float lines[18][2] = {{a, b},   {a, -b},  {a, 0.0f},  {a + kSideTick * b, 0.0f},  {a, -b},  {-a, -b},
                              {0.0f, -b}, {0.0f, -b - kSideTick * a}, {-a, -b}, {-a, b},   {-a, 0.0f},
                              {-a - kSideTick * b, 0.0f}, {-a, b}, {a, b}, {0.0f, b}, {0.0f, b + kSideTick * a},
                              {0.0f, 0.0f}, {kFrontTick * a, 0.0f}};
  gl.glBegin(GL_LINES);
  for (const auto& end : lines) gl.glVertex3f(end[0], end[1], 0.0f);
  gl.glEnd();
  gl.glPopMatrix();
  graphics::checkGLErrors(kSource, kAfterBoxLine);
  enableGLCap(GL_TEXTURE_2D);
}
