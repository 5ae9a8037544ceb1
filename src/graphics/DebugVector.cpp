/*
 * Draws a debugging arrow and its label with GL lines and display lists, and counts down its
 * frames. draw builds unit forward and up directions, hands them to drawLabel, then draws the
 * shaft and head in a frame whose x axis is the arrow. Each of the two pushes and pops its own
 * matrix.
 */
#include "graphics/DebugVector.h"

#include "graphics/GLCalls.h"

#include <cstring>

namespace {

// Head sizes are fixed in world units and do not grow with the arrow.
constexpr float kHeadBack = 0.15f;
constexpr float kHeadSpread = 0.075f;
constexpr float kLabelLift = 0.1f;
constexpr float kLabelScale = 1.5f;
constexpr float kGlyphAdvance = 0.25f;
constexpr int kGlyphListBase = 1000;
// Below this length a direction has none (as normalizeSafe decides).
constexpr float kNoLength = 0.00001f;

// The GL-layout matrix with the three axes as its rows.
void axesMatrix(const math::Vector& a, const math::Vector& b, const math::Vector& c, float out[16]) {
  // GL reads the array column by column, so these rows become the images of local x, y and z.
  const float m[16] = {a.x, a.y, a.z, 0.0f, b.x, b.y, b.z, 0.0f, c.x, c.y, c.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  std::memcpy(out, m, sizeof(m));
}

}  // namespace

DebugVector::DebugVector() = default;

DebugVector::DebugVector(const math::Point& base, const math::Vector& vector)
    : math::Position(base, vector, math::Vector::UP) {}

DebugVector::DebugVector(const math::Position& position) : math::Position(position) {}

void DebugVector::setFromPosition(const math::Position& position) {
  forward() = position.forward();
  point() = position.point();
}

bool DebugVector::tick() {
  if (mFramesLeft > 0) --mFramesLeft;
  return mFramesLeft == 0;
}

void DebugVector::draw() const {
  const float length = forward().length();
  // Written as a negated comparison so that a length that is not a number is turned away too.
  if (!(length > kNoLength) || !(up().length() > kNoLength)) return;
  const graphics::GLCalls& gl = graphics::glCalls();
  gl.glColor3ub(mColor.getRed(), mColor.getGreen(), mColor.getBlue());
  math::Vector f = forward(), u = up();
  f.normalize();
  u.normalize();
  drawLabel(f, u);
  const math::Vector s = math::cross(u, f);
  float frame[16];
  axesMatrix(f, s, u, frame);
  gl.glPushMatrix();
  gl.glTranslatef(point().x, point().y, point().z);
  gl.glMultMatrixf(frame);
  gl.glBegin(GL_LINES);
  gl.glVertex3f(0.0f, 0.0f, 0.0f);
  gl.glVertex3f(length, 0.0f, 0.0f);
  // An arrow of length 1 has its tip at x = 1 and its head lines ending at 0.85.
  const float back = length - kHeadBack;
  const float spread[4][2] = {{-kHeadSpread, -kHeadSpread},
                              {kHeadSpread, -kHeadSpread},
                              {-kHeadSpread, kHeadSpread},
                              {kHeadSpread, kHeadSpread}};
  for (const auto& corner : spread) {
    gl.glVertex3f(length, 0.0f, 0.0f);
    gl.glVertex3f(back, corner[0], corner[1]);
  }
  gl.glEnd();
  gl.glPopMatrix();
}

void DebugVector::drawLabel(const math::Vector& f, const math::Vector& u) const {
  char text[kMaxLabel + 1];
  std::strncpy(text, mLabel.c_str(), kMaxLabel);
  // strncpy writes no terminator when the label fills the whole limit.
  text[kMaxLabel] = '\0';
  const size_t n = std::strlen(text);
  if (n == 0) return;
  const graphics::GLCalls& gl = graphics::glCalls();
  const math::Vector r = math::cross(f, u);
  float frame[16];
  // Local x is the up direction, so the text runs along up.
  axesMatrix(u, r, f, frame);
  // For length 2 and four characters k is 0.75, so each advance is 0.1875 and all four make 0.75.
  // The advances always total 0.375 of the arrow's length.
  const float k = forward().length() / static_cast<float>(n) * kLabelScale;
  gl.glPushMatrix();
  gl.glTranslatef(point().x, point().y, point().z + kLabelLift);
  gl.glMultMatrixf(frame);
  gl.glScalef(k, k, 1.0f);
  for (size_t i = 0; i < n; ++i) {
    // The cast keeps characters above 127 from giving a negative offset; 'A' calls list 1065.
    gl.glCallList(static_cast<GLuint>(kGlyphListBase + static_cast<unsigned char>(text[i])));
    gl.glTranslatef(kGlyphAdvance, 0.0f, 0.0f);
  }
  gl.glPopMatrix();
}
