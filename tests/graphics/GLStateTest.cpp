/*
 * Checks the layer that keeps a copy of GL state and forwards a change only when the copy says it
 * is needed. Each test makes state calls and compares what reached the recording library. Starting
 * a new context has to reset the copies along with GL itself, or later calls would be dropped
 * wrongly. The start-up clear colour, the driver report, the extension probe and the view matrix
 * are covered too. Extension flags last as long as the process, so those probes run in child
 * processes and report through their output.
 */
#include "graphics/GLState.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The line of 80 signs that opens and closes the driver report in the log.
const std::string kRule(80, '=');

}  // namespace

TEST(GLState, CachedCapabilitiesReachGLOnlyWhenTheyChange) {
  RecordingGL gl;
  enableGLCap(GL_BLEND);
  // The cached value is already on, so this second request stops before GL.
  enableGLCap(GL_BLEND);
  EXPECT_EQ(gl.calls(), (std::vector<std::string>{glCall("glEnable", GL_BLEND)}));
  gl.clear();
  enableGLCap(GL_TEXTURE_2D);  // on in a new context
  EXPECT_TRUE(gl.calls().empty());
  disableGLCap(GL_TEXTURE_2D);
  disableGLCap(GL_CLIP_PLANE4);  // off in a new context
  EXPECT_EQ(gl.calls(), (std::vector<std::string>{glCall("glDisable", GL_TEXTURE_2D)}));
  gl.clear();
  // The depth test is not cached, so both identical requests go through.
  enableGLCap(GL_DEPTH_TEST);
  enableGLCap(GL_DEPTH_TEST);
  // This plane is off already, but without a cached value the layer cannot know that, so the call
  // is passed on.
  disableGLCap(GL_CLIP_PLANE0 + 5);  // past the cached planes
  EXPECT_EQ(gl.calls(), (std::vector<std::string>{glCall("glEnable", GL_DEPTH_TEST), glCall("glEnable", GL_DEPTH_TEST),
                                                  glCall("glDisable", GL_CLIP_PLANE0 + 5)}));
}

TEST(GLState, ClientArraysAndTheMatrixModeAreCachedToo) {
  RecordingGL gl;
  // Model-view is the mode GL starts in and the vertex array starts off, so neither of these first
  // two calls is forwarded.
  setMatrixMode(GL_MODELVIEW);
  disableGLClientState(GL_VERTEX_ARRAY);
  enableGLClientState(GL_COLOR_ARRAY);
  enableGLClientState(GL_COLOR_ARRAY);
  // The index array has no cached value, unlike the colour array above, and so appears twice in
  // the list.
  enableGLClientState(GL_INDEX_ARRAY);
  enableGLClientState(GL_INDEX_ARRAY);
  setMatrixMode(GL_PROJECTION);
  setMatrixMode(GL_PROJECTION);
  EXPECT_EQ(gl.calls(),
            (std::vector<std::string>{glCall("glEnableClientState", GL_COLOR_ARRAY),
                                      glCall("glEnableClientState", GL_INDEX_ARRAY),
                                      glCall("glEnableClientState", GL_INDEX_ARRAY),
                                      glCall("glMatrixMode", GL_PROJECTION)}));
}

TEST(GLState, OnlyCullingAndUncachedCapabilitiesAreAskedOfGL) {
  RecordingGL gl;
  // Culling is switched on in the recorder, behind the cache's back; the answer can be true only
  // if GL itself is asked.
  gl.setEnabled(GL_CULL_FACE, true);
  enableGLCap(GL_BLEND);
  EXPECT_TRUE(isGLCapEnabled(GL_CULL_FACE));
  EXPECT_TRUE(isGLCapEnabled(GL_BLEND));
  EXPECT_FALSE(isGLCapEnabled(GL_CLIP_PLANE2));
  EXPECT_TRUE(isGLCapEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(isGLCapEnabled(GL_FOG));
  // Five questions were put and two reached GL. A cached answer spares the driver a query, which
  // can be slow because it may have to wait for pending work.
  EXPECT_EQ(gl.callsNamed({"glIsEnabled"}),
            (std::vector<std::string>{glCall("glIsEnabled", GL_CULL_FACE), glCall("glIsEnabled", GL_FOG)}));
}

TEST(GLState, ANewContextStartsTheFixedStateInOrderAndItsCachesMatchIt) {
  RecordingGL gl;
  // These calls move the caches away from their starting values, so a start-up that forgot to
  // reset one would show in the second half of the test.
  enableGLCap(GL_BLEND);
  enableGLCap(GL_CULL_FACE);
  disableGLCap(GL_TEXTURE_2D);
  enableGLClientState(GL_VERTEX_ARRAY);
  setMatrixMode(GL_PROJECTION);
  gl.clear();
  initGLState();  // a second window's context
  EXPECT_EQ(gl.callsNamed({"glClearColor", "glClear", "glEnable", "glDisable", "glShadeModel", "glAlphaFunc", "glHint",
                           "glPixelStorei"}),
            (std::vector<std::string>{
                glCall("glClearColor", 0.0f, 0.0f, 0.0f, 0.0f), glCall("glClear", GL_COLOR_BUFFER_BIT),
                glCall("glEnable", GL_DEPTH_TEST), glCall("glDisable", GL_LIGHTING), glCall("glEnable", GL_DITHER),
                glCall("glDisable", GL_COLOR_MATERIAL), glCall("glShadeModel", GL_SMOOTH),
                glCall("glEnable", GL_ALPHA_TEST), glCall("glAlphaFunc", GL_GREATER, 0.0f),
                glCall("glEnable", GL_TEXTURE_2D), glCall("glHint", GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST),
                glCall("glPixelStorei", GL_PACK_ALIGNMENT, 1), glCall("glPixelStorei", GL_UNPACK_ALIGNMENT, 1)}));
  gl.clear();
  // What the last context left on is off in the new one, so asking again
  // reaches GL.
  enableGLCap(GL_BLEND);
  enableGLCap(GL_CULL_FACE);
  // Start-up has just turned texturing on, so this request and the one for the model-view matrix
  // below are absent from the expected calls.
  enableGLCap(GL_TEXTURE_2D);
  enableGLClientState(GL_VERTEX_ARRAY);
  setMatrixMode(GL_MODELVIEW);
  EXPECT_EQ(gl.calls(), (std::vector<std::string>{glCall("glEnable", GL_BLEND), glCall("glEnable", GL_CULL_FACE),
                                                  glCall("glEnableClientState", GL_VERTEX_ARRAY)}));
}

TEST(GLState, TheClearColourIsReadOnlyWhenItsRedKeyExists) {
  RecordingGL gl;
  // Green, blue and alpha are set without red, and the clear colour stays all zero: the red key
  // decides whether the others are looked at.
  util::RegistryMap::lookup("user/rodevedod/world/clearColorG").setString("0.5");
  util::RegistryMap::lookup("user/rodevedod/world/clearColorB").setString("0.75");
  util::RegistryMap::lookup("user/rodevedod/world/clearColorA").setString("1");
  initGLState();
  EXPECT_EQ(gl.callsNamed({"glClearColor"}), (std::vector<std::string>{glCall("glClearColor", 0.0f, 0.0f, 0.0f, 0.0f)}));
  gl.clear();
  // Now that red exists, the green and blue values set earlier take effect as well.
  util::RegistryMap::lookup("user/rodevedod/world/clearColorR").setString("0.25");
  util::RegistryMap::lookup("user/rodevedod/world/clearColorA").setString("");
  initGLState();
  EXPECT_EQ(gl.callsNamed({"glClearColor"}),
            (std::vector<std::string>{glCall("glClearColor", 0.25f, 0.5f, 0.75f, 0.0f)}));
  // The registry outlives this test, so the four keys are overwritten to keep these colours from
  // tests that run later in the same process.
  for (const char* key : {"R", "G", "B", "A"}) {
    util::RegistryMap::lookup((std::string("user/rodevedod/world/clearColor") + key).c_str()).setString("");
  }
}

TEST(GLState, TheDriverReportNamesTheExtensionsOnlyUnderTheLetterG) {
  RecordingGL gl;
  gl.setString(GL_VENDOR, "Acme");
  gl.setString(GL_RENDERER, "Softpipe");
  gl.setString(GL_VERSION, "1.1 Test");
  gl.setString(GL_EXTENSIONS, "GL_ARB_multitexture");
  {
    qvtest::LogCapture log("e");
    initGLState();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{kRule, "OpenGL Vendor:     Acme", "OpenGL Renderer:   Softpipe",
                                                     "OpenGL Version:    1.1 Test", kRule}));
  }
  {
    // The letter g brings the same report with the extensions line added before the closing rule.
    qvtest::LogCapture log("g");
    initGLState();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{kRule, "OpenGL Vendor:     Acme", "OpenGL Renderer:   Softpipe",
                                                     "OpenGL Version:    1.1 Test",
                                                     "OpenGL Extensions: GL_ARB_multitexture", kRule}));
  }
  {
    // With w and i alone the report is left out altogether, rules included.
    qvtest::LogCapture log("wi");
    initGLState();
    EXPECT_EQ(log.text(), "");
  }
}

// Each probe in a child of its own, since the flags are only ever set.
TEST(GLState, ExtensionsAreFoundByNameAndClampToEdgeAlsoByVersion) {
  // One driver as it describes itself, with the two flags and the log text expected from probing
  // it.
  struct Case {
    const char* version;
    const char* extensions;
    bool compiledArrays;
    bool clampToEdge;
    const char* announced;
  };
  // Clamp to edge counts as present under any of three extension names, or from version 1.2, where
  // it became part of core OpenGL. Only one of those names is announced in the log. The version is
  // judged by its leading number, so the text after 4.5 does no harm, and a string without a
  // number enables nothing.
  const Case cases[] = {
      {"1.1 Mesa", nullptr, false, false, ""},  // no extension string at all
      {"", "", false, false, ""},
      {"garbage", "GL_ARB_multitexture", false, false, ""},
      {"1.1", "GL_EXT_compiled_vertex_array GL_SGIS_texture_edge_clamp", true, true,
       "Info: Using EXT_compiled_vertex_array\n"},
      {"1.1", "GL_EXT_texture_edge_clamp", false, true, ""},
      {"1.1", "GL_EXT_clamp_to_edge", false, true, "Info: Using EXT_clamp_to_edge\n"},
      {"1.2", "", false, true, ""},
      {"4.5 (Compatibility Profile) Mesa 22.3.6", "", false, true, ""},
  };
  for (const Case& c : cases) {
    // A flag set by one case would still be set in the next, so every case gets a fresh process.
    qvtest::ChildResult result = qvtest::runInChild([&c] {
      RecordingGL gl;
      gl.setString(GL_VERSION, c.version);
      gl.setString(GL_EXTENSIONS, c.extensions);
      // What the driver offers is information, never an error.
      qvtest::LogCapture log("i");
      checkGLExtensions();
      // The child hands its findings back as text: two digits for the flags, a bar, then the log.
      // For the first case that is "00|".
      std::printf("%d%d|%s", hasCompiledVertexArrays(), hasClampToEdge(), log.text().c_str());
      return 0;
    });
    EXPECT_EQ(result.out, std::to_string(c.compiledArrays) + std::to_string(c.clampToEdge) + "|" + c.announced)
        << c.version << " / " << (c.extensions ? c.extensions : "null");
  }
}

TEST(GLState, ASecondProbeNeverClearsAFlag) {
  qvtest::ChildResult result = qvtest::runInChild([] {
    RecordingGL gl;
    gl.setString(GL_EXTENSIONS, "GL_EXT_compiled_vertex_array GL_EXT_clamp_to_edge");
    checkGLExtensions();
    // The second probe sees no extensions at all, and both flags must survive it.
    gl.setString(GL_EXTENSIONS, "");
    checkGLExtensions();
    // The third digit is 1 when the entry point is null. The flag for compiled arrays can thus be
    // set while there is no function to call.
    std::printf("%d%d%d", hasCompiledVertexArrays(), hasClampToEdge(), getLockArraysEXT() == nullptr);
    return 0;
  });
  EXPECT_EQ(result.out, "111") << "the stand-in host finds no entry point";
}

TEST(GLState, TheViewMatrixMovesFirstThenTurns) {
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  setViewMatrix(identity, 1.5f, -2.0f, 3.0f);
  math::Matrix4 view = getViewMatrix();
  EXPECT_FALSE(view.isScaled());
  const float translation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.5f, -2.0f, 3.0f, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(view.getData()[i], translation[i]) << i;
  // A quarter turn about Z after the move: (1, 0, 0) goes to (0, 0, 0)
  // and then stays there; the origin goes to (1, 0, 0) turned, (0, 1, 0).
  const float quarter[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The order matters here: turning first and moving afterwards would leave the origin at (1, 0,
  // 0) instead of (0, 1, 0).
  setViewMatrix(quarter, 1.0f, 0.0f, 0.0f);
  math::Point origin(0, 0, 0);
  getViewMatrix().transformPoint(origin);
  EXPECT_NEAR(origin.x, 0.0f, 1e-6);
  EXPECT_NEAR(origin.y, 1.0f, 1e-6);
  const float doubled[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  // Axes of length 2 make the matrix count as scaled, while the pure move above did not.
  setViewMatrix(doubled, 0, 0, 0);
  EXPECT_TRUE(getViewMatrix().isScaled());
  math::Matrix4 camera;
  camera.translate(4, 5, 6);
  // The camera matrix is stored by a call of its own and comes back exactly as it was given.
  setCameraMatrix(camera);
  EXPECT_EQ(getCameraMatrix(), camera);
}
