#ifndef QV_UTIL_GLUTFILEOUTPUTTER_H
#define QV_UTIL_GLUTFILEOUTPUTTER_H

#include "util/Point.h"
#include "util/RCObject.h"
#include "util/Vector.h"

#include <cstddef>
#include <cstdio>

// A debugging aid: writes the arena's collision polygons once per scenario
// run, then frame by frame the footprints and motion vectors of moving
// objects, to "collisions.glut" in the preferences directory, for an outside
// viewer. The per-frame records are written only while the debug flag
// outputObjects is set (the console command toggleglutfilelogging flips it).
//
// The file, one record per line, numbers as "%f":
//   collision poly <n>        followed by n lines (x y z), per collision face
//   End Collision Polys
//   New Frame                 per game frame, then that frame's records:
//   bbox (p0) (p1) (p2) (p3) (r g b) alpha
//   vector (point) (vector) (r g b)
//
// The footprint and face types belong to the world and the graphics engine,
// which sit above this library, so the two operations that take them are
// templates: a footprint answers getPoint(i) for its corners 0 to 3, a face
// getNumIndices() and getIndex(position).
class GLUTFileOutputter : public RCObject {
public:
  static constexpr const char* kFileName = "collisions.glut";

  // The outputter of the process, made (and its file emptied) on first use
  // and never destroyed.
  static GLUTFileOutputter* getInstance();

  // Opens (creates or empties) the file; when that fails nothing is written.
  GLUTFileOutputter();
  GLUTFileOutputter(const GLUTFileOutputter&) = delete;
  GLUTFileOutputter& operator=(const GLUTFileOutputter&) = delete;
  ~GLUTFileOutputter() override;

  // Closes the file and opens it again empty.
  void reopen();
  bool isOpen() const { return mFile != nullptr; }

  // Per-frame records, written only while outputObjects is set.
  void newFrame();
  template <class FootprintT>
  void outputBox(const FootprintT& footprint, const math::Vector& colour, float alpha) {
    if (!isLogging()) return;
    writeBox(footprint.getPoint(0), footprint.getPoint(1), footprint.getPoint(2), footprint.getPoint(3), colour,
             alpha);
  }
  void outputVector(const math::Point& point, const math::Vector& vector, const math::Vector& colour);

  // The collision geometry, written whenever the file is open. A face's
  // corners are taken from the vertex array at the face's indices; a face
  // with an index outside the array is reported and left out.
  template <class Face>
  void outputCollisionPoly(const Face& face, const math::Point* vertices, size_t vertexCount) {
    if (mFile == nullptr) return;
    const int count = face.getNumIndices();
    for (int i = 0; i < count; ++i) {
      const int index = face.getIndex(i);
      if (index < 0 || static_cast<size_t>(index) >= vertexCount) {
        reportBadIndex(index, vertexCount);
        return;
      }
    }
    beginCollisionPoly(count);
    for (int i = 0; i < count; ++i) writeCorner(vertices[face.getIndex(i)]);
  }
  void endCollisionPolys();

  // Whether per-frame records are written: the file is open and the flag
  // outputObjects is set. A flag that was never entered (a program that
  // skips the game's start-up values) counts as off.
  bool isLogging() const;

private:
  void open();
  void close();
  void writeBox(const math::Point& p0, const math::Point& p1, const math::Point& p2, const math::Point& p3,
                const math::Vector& colour, float alpha);
  void beginCollisionPoly(int count);
  void writeCorner(const math::Point& corner);
  static void reportBadIndex(int index, size_t vertexCount);

  std::FILE* mFile = nullptr;
};

#endif
