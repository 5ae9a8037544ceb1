/*
 * Draws a model hierarchy under its own transform, sets the frame of its bounding box and prints
 * it for diagnosis. draw() is the entry point and sets up the matrix, while the virtual
 * drawContents() supplies what is drawn inside it.
 */
#include "graphics/Structure.h"

#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "util/ErrorLog.h"
#include "util/Vector.h"

#include <ostream>

namespace graphics {

void Structure::draw() {
  setMatrixMode(GL_MODELVIEW);
  pushTransform(true);
  drawContents();
  // Balances the push made by pushTransform(), so an override of drawContents() must leave the
  // matrix mode and stack as it found them.
  glCalls().glPopMatrix();
}

void Structure::drawContents() { drawChildren(); }

void Structure::setLocalBoxFrame(const math::Position& frame) {
  math::Box& box = getLocalBox();
  box.center = frame.point();
  math::Vector forward = frame.forward(), up = frame.up();
  forward.normalize();
  up.normalize();
  // The order of the operands fixes the side: forward (1,0,0) and up (0,0,1) give (0,1,0).
  // Parallel vectors would give a zero axis.
  math::Vector second = math::cross(up, forward);
  second.normalize();
  box.axis[0] = forward;
  box.axis[1] = second;
  box.axis[2] = up;
}

void Structure::print(int indent) const {
  for (int i = 0; i < indent; ++i) ErrorLog::printInfo("\t");
  ErrorLog::printInfo("Structure: Name: '%s', SubModels: %d, SubGroups: %d\n", getName().c_str(),
                      static_cast<int>(getSubModels().size()), static_cast<int>(getSubGroups().size()));
  printChildren(indent);
}

void Structure::printStructure() const {
  ErrorLog::printError("Printing structure:\n");
  ErrorLog::printError("  camPosPt: %f, %f, %f\n", camPosPt.x, camPosPt.y, camPosPt.z);
  // Shows just the first four of the sixteen values.
  ErrorLog::printError("  mRotMatrix: %f %f %f %f\n", mRotMatrix[0], mRotMatrix[1], mRotMatrix[2], mRotMatrix[3]);
  ErrorLog::printError("  mRotMatrixInverse: %f %f %f %f\n", mRotMatrixInverse[0], mRotMatrixInverse[1],
                       mRotMatrixInverse[2], mRotMatrixInverse[3]);
}

std::ostream& operator<<(std::ostream& out, const Structure& structure) {
  out << "Structure object, name: " << structure.getName() << "\n"
      << "SubModels:\n";
  for (const Model& model : structure.getSubModels()) {
    out << "[";
    model.print(out);
    out << "]\n";
  }
  return out;
}

}  // namespace graphics
