/*
 * Writes debugging records as text lines to one file kept open between calls. Per-frame records
 * pass through isLogging, which looks the flag up each time, so a change of it takes effect at the
 * next record; collision records need only an open file. The private record writers test nothing
 * and rely on their callers for that.
 */
#include "util/GLUTFileOutputter.h"

#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/linux/vesk_paths.h"

#include <string>

namespace {
const char kLoggingFlag[] = "outputObjects";
}

GLUTFileOutputter* GLUTFileOutputter::getInstance() {
  static GLUTFileOutputter* const instance = new GLUTFileOutputter;
  return instance;
}

GLUTFileOutputter::GLUTFileOutputter() { open(); }

GLUTFileOutputter::~GLUTFileOutputter() { close(); }

void GLUTFileOutputter::open() {
  const std::string path = std::string(vesk_getprefsdir()) + "/" + kFileName;
  mFile = std::fopen(path.c_str(), "wt");
}

void GLUTFileOutputter::close() {
  if (mFile != nullptr) std::fclose(mFile);
  // Null marks the file as closed, so a second close does nothing.
  mFile = nullptr;
}

void GLUTFileOutputter::reopen() {
  // Must come first: open overwrites mFile without closing it, which would leak the old handle.
  close();
  open();
}

bool GLUTFileOutputter::isLogging() const {
  if (mFile == nullptr) return false;
  const bool* flag = namedFlags().find(kLoggingFlag);
  return flag != nullptr && *flag;
}

void GLUTFileOutputter::newFrame() {
  if (isLogging()) std::fputs("New Frame\n", mFile);
}

void GLUTFileOutputter::writeBox(const math::Point& p0, const math::Point& p1, const math::Point& p2,
                                 const math::Point& p3, const math::Vector& colour, float alpha) {
  std::fprintf(mFile, "bbox (%f %f %f) (%f %f %f) (%f %f %f) (%f %f %f) (%f %f %f) %f\n", p0.x, p0.y, p0.z, p1.x,
               p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z, colour.x, colour.y, colour.z, alpha);
}

void GLUTFileOutputter::outputVector(const math::Point& point, const math::Vector& vector, const math::Vector& colour) {
  if (!isLogging()) return;
  std::fprintf(mFile, "vector (%f %f %f) (%f %f %f) (%f %f %f)\n", point.x, point.y, point.z, vector.x, vector.y,
               vector.z, colour.x, colour.y, colour.z);
}

// Called only once outputCollisionPoly has checked every index, so a rejected face leaves no
// header without corners; a triangle gives "collision poly 3" and three corner lines.
void GLUTFileOutputter::beginCollisionPoly(int count) { std::fprintf(mFile, "collision poly %d\n", count); }

void GLUTFileOutputter::writeCorner(const math::Point& corner) {
  std::fprintf(mFile, "(%f %f %f)\n", corner.x, corner.y, corner.z);
}

void GLUTFileOutputter::reportBadIndex(int index, size_t vertexCount) {
  ErrorLog::printError("GLUTFileOutputter::outputCollisionPoly: vertex index %d outside the %zu vertices, face left out\n",
                       index, vertexCount);
}

void GLUTFileOutputter::endCollisionPolys() {
  if (mFile != nullptr) std::fputs("End Collision Polys\n", mFile);
}
