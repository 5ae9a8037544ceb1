/*
 * Holds a point with a forward and an up vector, moves and turns them, and writes and reads them
 * as text. Forward has to be in place before up, because setUp derives up from the forward stored
 * at that moment. The turning methods rotate the stored vectors directly, without passing through
 * setUp.
 */
#include "util/Position.h"

#include "util/Matrix3.h"
#include "util/Matrix4.h"

#include <istream>
#include <ostream>

namespace math {
namespace {

constexpr char kForwardMark = '>';
constexpr char kUpMark = '^';

// Skips whitespace and takes the mark when it comes next. The end of the text
// is not a failure: a frame may stop after any of its parts.
bool takeMark(std::istream& in, char mark) {
  in >> std::ws;
  if (in.peek() != std::char_traits<char>::to_int_type(mark)) {
    // At the end of the text peek fails the stream too. Dropping failbit lets a short frame count
    // as read, while eofbit stays set for the caller.
    if (in.eof()) in.clear(in.rdstate() & ~std::ios::failbit);
    return false;
  }
  in.get();
  return true;
}

}  // namespace

Position::Position(const Point& point, const Vector& forward, const Vector& up)
    : mPoint(point), mForward(forward), mUp() {
  setUp(up);
}

Position::Position(const XyzSet& point, const Vector& forward, const Vector& up)
    : Position(Point(point), forward, up) {}

Position::Position(float x, float y, float z, const Vector& forward, const Vector& up)
    : Position(Point(x, y, z), forward, up) {}

Position::Position(const Matrix4& m)
    : mPoint(m.getData()[12], m.getData()[13], m.getData()[14]),
      mForward(m.getData()[0], m.getData()[1], m.getData()[2]),
      mUp() {
  setUp(Vector(m.getData()[8], m.getData()[9], m.getData()[10]));
}

Position Position::at(const XyzSet& point) {
  Position frame;
  frame.mPoint = point;
  return frame;
}

void Position::setUp(const Vector& u) {
  // Forward (2,0,0) and u (1,0,1) give side (0,2,0) and up (0,0,4), the perpendicular part (0,0,1)
  // times 4.
  const Vector side = cross(u, mForward);
  if (side.length() < kMinSideLength) return;
  mUp = cross(mForward, side);
}

void Position::moveAlong(const Vector& direction, float distance) {
  Vector step = direction;
  step.setLength(distance);
  mPoint += step;
}

void Position::yaw(float angle) { mUp.rotate(mForward, angle); }

void Position::pitch(float angle) {
  // Taken before either vector turns, so that both turn about the same line.
  const Vector axis = cross(mForward, mUp);
  axis.rotate(mForward, angle);
  axis.rotate(mUp, angle);
}

void Position::roll(float angle) { mForward.rotate(mUp, angle); }

void Position::rotateAbout(const Vector& axis, float angle) {
  axis.rotate(mUp, angle);
  axis.rotate(mForward, angle);
}

void Position::rotateSpherical(float dAzimuth, float dInclination) {
  mForward.rotateSpherical(dAzimuth, dInclination);
  mUp.rotateSpherical(dAzimuth, dInclination);
}

void Position::transformBy(const Position& frame) {
  // The rotation carries no translation, so the frame's point is added afterwards; added first, it
  // would be turned as well.
  Matrix3(frame).transformPosition(*this);
  mPoint += frame.mPoint;
}

std::ostream& operator<<(std::ostream& out, const Position& frame) {
  return out << frame.point().toVector() << kForwardMark << frame.forward() << kUpMark << frame.up();
}

std::istream& operator>>(std::istream& in, Position& frame) {
  Vector point;
  if (!(in >> point)) return in;
  // Parts are read into a copy that is stored last, so a failure halfway leaves the frame
  // untouched.
  Position result = frame;
  result.setPoint(point);
  if (takeMark(in, kForwardMark)) {
    if (!(in >> result.forward())) return in;
    if (takeMark(in, kUpMark)) {
      Vector up;
      if (!(in >> up)) return in;
      result.setUp(up);
    }
  }
  frame = result;
  return in;
}

}  // namespace math
