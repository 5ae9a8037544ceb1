/*
 * Checks the text file that records collision faces, boxes and vectors, and the console command
 * that switches part of it. Each test makes an outputter, calls it, lets go of the last reference
 * so that the file is closed, and compares the whole file. The flag outputObjects is shared by the
 * whole program and governs frames, boxes and vectors; collision faces are written without it.
 * Tests that depend on the flag therefore set it through a scope object.
 */
#include "graphics/Footprint.h"
#include "graphics/PolyStruct.h"
#include "graphics/QuadStruct.h"
#include "graphics/TriStruct.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/CommandProcessor.h"
#include "util/GLUTFileOutputter.h"
#include "util/NamedValueTable.h"
#include "util/RCPtr.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The vertices which the faces below pick by index, 0 to 2.
const math::Point kTriangle[] = {math::Point(0, 0, 0), math::Point(1, 0, 0), math::Point(0, 1, 0)};

// A box whose footprint is (1,1,0), (1,-1,0), (-1,-1,0), (-1,1,0).
math::Box unitBox() {
  math::Box box;
  box.halfExtent[0] = 1;
  box.halfExtent[1] = 1;
  // Only the half extents are set; the expected corners rely on a new box being centred on the
  // origin and not turned. With no height the upper face lies at z = 0.
  box.halfExtent[2] = 0;
  return box;
}

std::string dumpPath() { return qvtest::prefsDir() + "/collisions.glut"; }

// Sets outputObjects for its lifetime, then leaves it off as start-up does.
class OutputObjects {
public:
  explicit OutputObjects(bool on) { namedFlags().set("outputObjects", on); }
  ~OutputObjects() { namedFlags().set("outputObjects", false); }
};

}  // namespace

TEST(Footprint, TheLoopRunsAroundTheUpperFace) {
  math::Box box = unitBox();
  // A height makes the upper face differ from the lower one: z must be 2, not -2. The fifth point
  // repeats the first and closes the loop.
  box.halfExtent[2] = 2;
  const Footprint footprint(box);
  const math::Point expected[] = {math::Point(1, 1, 2), math::Point(1, -1, 2), math::Point(-1, -1, 2),
                                  math::Point(-1, 1, 2), math::Point(1, 1, 2)};
  for (int i = 0; i < Footprint::kPointCount; ++i) EXPECT_EQ(footprint.getPoint(i), expected[i]) << i;
}

TEST(GLUTFileOutputter, WritesTheRecordsOfARun) {
  OutputObjects on(true);
  {
    RCPtr<GLUTFileOutputter> dump(new GLUTFileOutputter);
    ASSERT_TRUE(dump->isOpen());
    // Points are written in the order of the indices, so 2, 0, 1 gives (0,1,0), (0,0,0), (1,0,0).
    dump->outputCollisionPoly(graphics::TriStruct(2, 0, 1), kTriangle, 3);
    dump->endCollisionPolys();
    dump->newFrame();
    // The record holds the four corners without the closing fifth, then the vector and the number,
    // with six decimals each.
    dump->outputBox(Footprint(unitBox()), math::Vector(1, 0.3f, 0), 1.0f);
    dump->outputVector(math::Point(1, 2, 3), math::Vector(0, 0, -1), math::Vector(0, 1, 0));
  }
  EXPECT_EQ(qvtest::readFile(dumpPath()),
            "collision poly 3\n"
            "(0.000000 1.000000 0.000000)\n"
            "(0.000000 0.000000 0.000000)\n"
            "(1.000000 0.000000 0.000000)\n"
            "End Collision Polys\n"
            "New Frame\n"
            "bbox (1.000000 1.000000 0.000000) (1.000000 -1.000000 0.000000) (-1.000000 -1.000000 0.000000) "
            "(-1.000000 1.000000 0.000000) (1.000000 0.300000 0.000000) 1.000000\n"
            "vector (1.000000 2.000000 3.000000) (0.000000 0.000000 -1.000000) (0.000000 1.000000 0.000000)\n");
}

TEST(GLUTFileOutputter, WithoutTheFlagOnlyTheCollisionGeometryIsWritten) {
  OutputObjects off(false);
  {
    RCPtr<GLUTFileOutputter> dump(new GLUTFileOutputter);
    dump->newFrame();
    dump->outputBox(Footprint(unitBox()), math::Vector(1, 0, 0), 0.5f);
    dump->outputVector(math::Point(), math::Vector(), math::Vector());
    // An index may occur twice: 1, 2, 0, 1 gives four lines, the first and last alike.
    dump->outputCollisionPoly(graphics::QuadStruct(1, 2, 0, 1), kTriangle, 3);
    // A face without indices still writes its heading, with a count of 0.
    dump->outputCollisionPoly(graphics::PolyStruct(), kTriangle, 3);
    dump->endCollisionPolys();
  }
  EXPECT_EQ(qvtest::readFile(dumpPath()),
            "collision poly 4\n"
            "(1.000000 0.000000 0.000000)\n"
            "(0.000000 1.000000 0.000000)\n"
            "(0.000000 0.000000 0.000000)\n"
            "(1.000000 0.000000 0.000000)\n"
            "collision poly 0\n"
            "End Collision Polys\n");
}

TEST(GLUTFileOutputter, AFaceWithAnIndexOutsideTheVerticesIsLeftOut) {
  qvtest::LogCapture log("e");
  {
    RCPtr<GLUTFileOutputter> dump(new GLUTFileOutputter);
    // With three vertices, 3 is the first index too high, and -1 below tests the lower end.
    // Indices 0 and 1 are valid and come first, yet nothing of the face may reach the file, not
    // even its heading.
    dump->outputCollisionPoly(graphics::TriStruct(0, 1, 3), kTriangle, 3);
    dump->outputCollisionPoly(graphics::TriStruct(0, -1, 2), kTriangle, 3);
    dump->endCollisionPolys();
  }
  EXPECT_EQ(qvtest::readFile(dumpPath()), "End Collision Polys\n");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "GLUTFileOutputter::outputCollisionPoly: vertex index 3 outside the 3 vertices, face left out",
                             "GLUTFileOutputter::outputCollisionPoly: vertex index -1 outside the 3 vertices, face left out",
                         }));
}

TEST(GLUTFileOutputter, ReopenEmptiesTheFile) {
  RCPtr<GLUTFileOutputter> dump(new GLUTFileOutputter);
  dump->endCollisionPolys();
  // The line written before this is lost, so one of the two remains.
  dump->reopen();
  dump->endCollisionPolys();
  dump = nullptr;  // closes the file
  EXPECT_EQ(qvtest::readFile(dumpPath()), "End Collision Polys\n");
}

TEST(GLUTFileOutputter, AFileThatCannotBeMadeWritesNothing) {
  OutputObjects on(true);
  // A folder cannot be opened for writing, so the outputter has to start without a file.
  ASSERT_EQ(::mkdir(dumpPath().c_str(), 0700), 0);  // a folder where the file should be
  RCPtr<GLUTFileOutputter> dump(new GLUTFileOutputter);
  EXPECT_FALSE(dump->isOpen());
  // False although the flag is on: logging needs an open file too. The calls below must then pass
  // without effect.
  EXPECT_FALSE(dump->isLogging());
  dump->newFrame();
  dump->outputCollisionPoly(graphics::TriStruct(0, 1, 2), kTriangle, 3);
  dump->endCollisionPolys();
}

TEST(ToggleGlutFileLoggingCommand, FlipsTheFlagAndSaysSo) {
  OutputObjects off(false);
  CommandProcessor processor;
  // The answer names the new state. The command is found in any mix of upper and lower case, as
  // the second call shows.
  EXPECT_EQ(processor.executeNow("toggleglutfilelogging"), "GLUT file logging is now on.");
  EXPECT_TRUE(namedFlags().get("outputObjects"));
  EXPECT_EQ(processor.executeNow("ToggleGlutFileLogging"), "GLUT file logging is now off.");
  // An argument brings up the help text instead of a switch, so the flag stays off, as checked
  // below.
  EXPECT_EQ(processor.executeNow("toggleglutfilelogging 1"),
            "ToggleGlutFileLogging: turns logging of object positions to the glut file on/off.\n");
  EXPECT_FALSE(namedFlags().get("outputObjects"));
  // The start of the command's own name, so completion would find it if the command were listed.
  std::string line = "togglegl";
  EXPECT_EQ(processor.complete(line), "No commands match.");  // not offered
}
