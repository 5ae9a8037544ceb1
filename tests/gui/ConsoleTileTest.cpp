/*
 * Checks the GL calls a textured tile makes, and that a tile without a texture makes none, by
 * reading the recorder of the GuiTest fixture.
 */
#include "GuiFixture.h"
#include "graphics/StaticTexture.h"
#include "gui/ConsoleTile.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

using qvtest::GuiTest;

TEST_F(GuiTest, ATileMapsItsWholeTextureOnceAcrossItsBox) {
  graphics::StaticTexture picture("textures/tile.tga");
  ConsoleTile tile(&picture);
  // The four corners run round the box, with the texture's second coordinate going from 1 at z = 0
  // down to 0 at z = 600.
  tile.draw(Color(255, 255, 255, 128), 800.0f, 600.0f, 0.0f);
  EXPECT_EQ(gl.callsNamed({"glBegin", "glTexCoord2f", "glVertex3f", "glEnd"}),
            (std::vector<std::string>{
                glCall("glBegin", GL_QUADS), glCall("glTexCoord2f", 0.0f, 1.0f), glCall("glVertex3f", 0.0f, 0.0f, 0.0f),
                glCall("glTexCoord2f", 0.0f, 0.0f), glCall("glVertex3f", 0.0f, 0.0f, 600.0f),
                glCall("glTexCoord2f", 1.0f, 0.0f), glCall("glVertex3f", 800.0f, 0.0f, 600.0f),
                glCall("glTexCoord2f", 1.0f, 1.0f), glCall("glVertex3f", 800.0f, 0.0f, 0.0f), "glEnd()"}));
  EXPECT_EQ(gl.count("glColor4ubv"), 1);
  // The copy points at the same texture object.
  ConsoleTile copy(tile);
  EXPECT_EQ(copy.getTexture(), &picture);
}

TEST_F(GuiTest, ATileWithoutATextureIsReportedAndDrawsNothing) {
  qvtest::AssertRecorder asserts;
  ConsoleTile tile;
  tile.draw(Color(8), 800.0f, 600.0f, 0.0f);
  EXPECT_TRUE(asserts.firedIn("ConsoleTile", "texture != NULL"));
  EXPECT_TRUE(gl.calls().empty());
}
