#include "graphics/GLCallCounting.h"
#include "graphics/GLCalls.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Counting wraps whatever the table holds: here the recording library.
TEST(GLCallCounting, CountsEveryCallByEntryPointAndPassesItOn) {
  RecordingGL gl;
  graphics::GLCalls& calls = graphics::glCalls();
  graphics::setGLCallCounting(true);
  graphics::resetGLCallCounts();
  calls.glEnable(GL_BLEND);
  calls.glEnable(GL_CULL_FACE);
  calls.glDrawArrays(GL_TRIANGLES, 0, 0);
  calls.glBindBuffer(GL_ARRAY_BUFFER, 0);  // a stand-in here: counted all the same
  EXPECT_EQ(graphics::glCallCount(), 4);
  const std::vector<graphics::GLCallTally> tallies = graphics::glCallTallies();
  ASSERT_EQ(tallies.size(), 3u);
  EXPECT_STREQ(tallies[0].name, "glEnable");
  EXPECT_EQ(tallies[0].calls, 2);
  EXPECT_EQ(gl.count("glEnable"), 2) << "the calls reach the library beneath";
  EXPECT_EQ(gl.count("glDrawArrays"), 1);

  graphics::setGLCallCounting(false);
  calls.glEnable(GL_BLEND);
  EXPECT_EQ(graphics::glCallCount(), 4) << "switched off, nothing is counted";
  EXPECT_EQ(gl.count("glEnable"), 3);
  graphics::resetGLCallCounts();
  EXPECT_EQ(graphics::glCallCount(), 0);
}

int sLookups = 0;
char sToken;
void* everyName(const char*) {
  ++sLookups;
  return &sToken;
}
std::string sAsked;
void* onlyARB(const char* name) {
  sAsked += std::string(name) + " ";
  return std::strstr(name, "ARB") != nullptr ? &sToken : nullptr;
}
void* noName(const char*) { return nullptr; }

// Buffer objects come by their core names from GL 1.5 on, by the ARB
// extension's names before, and not at all where neither is there or a name
// is missing; each probe is a new context.
TEST(GLBufferObjects, AreFetchedByNameWhereTheContextHasThem) {
  const unsigned before = graphics::glContextGeneration();
  graphics::loadGLBufferObjects("2.1 Mesa", "", &everyName);
  EXPECT_TRUE(graphics::glCalls().bufferObjects);
  EXPECT_EQ(sLookups, 5);
  EXPECT_GT(graphics::glContextGeneration(), before);

  graphics::loadGLBufferObjects("1.4", "GL_EXT_texture GL_ARB_vertex_buffer_object", &onlyARB);
  EXPECT_TRUE(graphics::glCalls().bufferObjects);
  EXPECT_NE(sAsked.find("glBindBufferARB"), std::string::npos) << sAsked;

  graphics::loadGLBufferObjects("1.4", "GL_ARB_vertex_buffer_object_extra", &everyName);
  EXPECT_FALSE(graphics::glCalls().bufferObjects) << "only the whole extension name counts";
  graphics::loadGLBufferObjects("1.5", "", &noName);
  EXPECT_FALSE(graphics::glCalls().bufferObjects);
  graphics::resetGLCalls();
  EXPECT_FALSE(graphics::glCalls().bufferObjects);
}

}  // namespace
