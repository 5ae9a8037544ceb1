/*
 * Tests the parts a particle system is put together from, one at a time: movers, killers, forgers
 * and the OpenGL drawer. A test fills a system from the fixture with hand-made particles, sets up
 * a part from a string or its constructor, calls it directly on the system and reads the particles
 * back. Time comes from the fixture's clock or is passed in, so ages and steps are exact. Refused
 * strings are checked twice over, by the logged text and by the values the part still works with.
 * The drawer is judged by the calls and vertex arrays that RecordingGL keeps.
 */
#include "ParticleFixture.h"

#include "graphics/GLState.h"
#include "graphics/OpenGLDrawer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "graphics/particles/DefaultMover.h"
#include "graphics/particles/DiscreteTimeForger.h"
#include "graphics/particles/GravityAirMover.h"
#include "graphics/particles/GravityMover.h"
#include "graphics/particles/JitterMover.h"
#include "graphics/particles/TimeForger.h"
#include "graphics/particles/TimeKiller.h"
#include "graphics/particles/ZRangeForger.h"
#include "support/RecordingGL.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Returns a reference into the system's own storage, and tests hold several of them while adding
// more, so that storage must not move as it fills. The birth time is left as getNewParticle gave
// it; tests that need an age count from p.birthTime.
Particle& add(ParticleSystem& system, const math::Point& position, const math::Vector& velocity = math::Vector::ZERO) {
  Particle& p = *system.getNewParticle();
  p.position = position;
  p.velocity = velocity;
  p.size = 1.0f;
  p.color = Color(0, 0, 0, 255);
  return p;
}

// Puts the text in place of the first %s. A line without one makes replace throw
// std::out_of_range, so callers with an empty expected line must not come here.
std::string withText(std::string line, const std::string& text) {
  line.replace(line.find("%s"), 2, text);
  return line;
}

}  // namespace

TEST_F(Particles, MoversAdvanceByTheStep) {
  std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
  Particle& fast = add(*system, math::Point(), math::Vector(10, 0, 0.98f));
  Particle& slow = add(*system, math::Point(), math::Vector(0.54f, 0, 0.98f));
  GravityAirMover air(0, 0);
  air.buildFromString("GravityAirMover -9.8 0.5");
  air.move(*system, 0.1f);
  // Gravity first takes 9.8 * 0.1 = 0.98 from z, leaving (10, 0, 0). The excess over the top speed
  // of 0.5 is 9.5, of which 70 % stays: 0.5 + 6.65 = 7.15. The position then moves by 7.15 * 0.1.
  EXPECT_NEAR(fast.velocity.length(), 7.15f, 1e-4f) << "30 % of the excess speed goes";
  EXPECT_NEAR(fast.position.x, 0.715f, 1e-5f);
  EXPECT_NEAR(slow.velocity.x, 0.54f, 1e-6f) << "0.04 above the top speed is left alone";
  EXPECT_NEAR(slow.velocity.z, 0.0f, 1e-6f);

  GravityMover gravity(0);
  gravity.buildFromString("GravityMover -10 ");
  // Added after the air mover ran, so its numbers start clean: z speed 0 - 10 * 0.5 = -5, then
  // height 5 - 5 * 0.5 = 2.5. Moving with the old velocity would have left it at 5.
  Particle& falling = add(*system, math::Point(0, 0, 5), math::Vector(1, 0, 0));
  gravity.move(*system, 0.5f);
  EXPECT_EQ(falling.velocity, math::Vector(1, 0, -5));
  EXPECT_EQ(falling.position, math::Point(0.5f, 0, 2.5f)) << "moved with the new velocity";

  DefaultMover plain;
  plain.move(*system, 0.5f);
  EXPECT_EQ(falling.position, math::Point(1.0f, 0, 0));

  JitterMover jitter(0);
  jitter.buildFromString("JitterMover 2 ");
  const math::Point before = falling.position;
  jitter.move(*system, 0.5f);
  const math::Vector moved(before, falling.position);
  // The velocity alone carries the particle (0.5, 0, -2.5) in half a second. What is left over
  // must be 2 * 0.5 = 1 long; its direction is random, so just the length is compared.
  EXPECT_NEAR((moved - math::Vector(0.5f, 0, -2.5f)).length(), 1.0f, 1e-4f) << "a displacement of the jitter speed";
  EXPECT_EQ(falling.velocity, math::Vector(1, 0, -5));
}

TEST_F(Particles, KillersRemoveWhatHasHadItsTime) {
  std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
  add(*system, math::Point(0, 0, -0.01f));  // young, but below the floor
  clock.step(32);
  add(*system, math::Point(0, 0, 1));       // one second younger
  add(*system, math::Point(0, 0, 1));
  TimeKiller time(0);
  time.buildFromString("TimeKiller 1");
  // Kept in one variable so that the birth times set below give ages of exactly 1 and 1.01 against
  // the same moment.
  const float now = clock.clock->getPhysicsTime();
  // The first particle is one second old, which equals the lifetime and would let it live. It goes
  // because of its height of -0.01: this killer also removes what is below the ground.
  time.kill(*system, now);
  EXPECT_EQ(system->getNumParticles(), 2);
  system->getParticles()[0].birthTime = now - 1.0f;
  time.kill(*system, now);
  EXPECT_EQ(system->getNumParticles(), 2) << "an age equal to the lifetime lives";
  // Past the lifetime by 0.01, so this one goes and the particle at index 0, still at height 1, is
  // left for the floor killer.
  system->getParticles()[1].birthTime = now - 1.01f;
  time.kill(*system, now);
  EXPECT_EQ(system->getNumParticles(), 1);

  FloorKiller floor(0);
  floor.buildFromString("FloorKiller 1 ");
  floor.kill(*system, now);
  EXPECT_EQ(system->getNumParticles(), 1) << "at the floor lives";
  system->getParticles()[0].position.z = 0.99f;
  floor.kill(*system, now);
  EXPECT_EQ(system->getNumParticles(), 0);
}

TEST_F(Particles, ATimeForgerBlendsInsideItsWindowOnly) {
  std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
  Particle& p = add(*system, math::Point());
  TimeForger forger;
  // The arguments are the window's start and end age, the colour at each end and the size at each
  // end.
  forger.buildFromString("TimeForger 0 2 (1 1 1 1) (1 0 0 0) 0.2 1");
  EXPECT_EQ(log.text(), "");
  forger.forge(*system, p.birthTime + 1.0f);
  // Age 1 is half way through the window: red stays 255, the other channels fall from 255 to 127.5
  // and are cut to 127, and the size is 0.2 + 0.5 * 0.8 = 0.6.
  EXPECT_EQ(p.color, Color(255, 127, 127, 127));
  EXPECT_NEAR(p.size, 0.6f, 1e-6f);
  // The end of the window is already outside it: at age 2 the size stays 0.6 instead of reaching
  // 1. Ages past the end or before birth change nothing either.
  for (float age : {2.0f, 5.0f, -1.0f}) {
    forger.forge(*system, p.birthTime + age);
    EXPECT_EQ(p.color, Color(255, 127, 127, 127)) << age;
    EXPECT_NEAR(p.size, 0.6f, 1e-6f);
  }
}

TEST_F(Particles, AZRangeForgerWorksInEitherOrder) {
  std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
  const float heights[] = {-1.0f, 0.0f, 2.5f, 7.0f, 10.0f, 11.0f};
  for (float z : heights) add(*system, math::Point(0, 0, z));
  std::unique_ptr<ParticleSystem> other = systemWith(FlashGenerator());
  for (float z : heights) add(*other, math::Point(0, 0, z));

  // Both describe one blend, blue and size 4 at height 0 to red and size 2 at height 10, with the
  // ends given in opposite order. The colours may differ by 1 below, since blending from the other
  // end can round the other way.
  ZRangeForger down(10, 0, Color(255, 0, 0, 255), Color(0, 0, 255, 255), 2, 4);
  ZRangeForger up(0, 10, Color(0, 0, 255, 255), Color(255, 0, 0, 255), 4, 2);
  down.forge(*system, 0);
  up.forge(*other, 0);
  for (int i = 0; i < 6; ++i) {
    const Particle& a = system->getParticles()[i];
    const Particle& b = other->getParticles()[i];
    EXPECT_NEAR(a.color.getRed(), b.color.getRed(), 1) << heights[i];
    EXPECT_NEAR(a.color.getBlue(), b.color.getBlue(), 1) << heights[i];
    EXPECT_NEAR(a.size, b.size, 1e-5f);
  }
  EXPECT_EQ(system->getParticles()[1].color, Color(0, 0, 0, 255)) << "exactly at 0: unchanged";
  EXPECT_EQ(system->getParticles()[4].color, Color(0, 0, 0, 255)) << "exactly at 10: unchanged";
  EXPECT_EQ(system->getParticles()[1].size, 1.0f);
  EXPECT_NEAR(system->getParticles()[2].size, 3.5f, 1e-5f) << "a quarter of the way from 4 at 0 to 2 at 10";
  // At 2.5 three quarters of the blue remain: 255 * 0.75 = 191.25.
  EXPECT_NEAR(system->getParticles()[2].color.getBlue(), 191, 1);
}

TEST_F(Particles, ADiscreteTimeForgerStepsTowardsItsTarget) {
  std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
  Particle& p = add(*system, math::Point());
  // Made before the clock steps. With the default target size of 0, half the way from 1 gives 0.5.
  DiscreteTimeForger forger;
  clock.step(8);  // a quarter of the default second: half the way
  forger.forge(*system, clock.clock->getPhysicsTime());
  EXPECT_NEAR(p.size, 0.5f, 1e-6f);

  DiscreteTimeForger read;
  read.buildFromString("DiscreteTimeForger 2 (1 1 1 1) 3");
  clock.step(16);
  read.forge(*system, clock.clock->getPhysicsTime());
  // Half a second is a quarter of the 2 second duration, and so again half the way: 0.5 + 0.5 * (3
  // - 0.5) = 1.75, and the colour from 0 to 127. What counts is the half second just stepped; the
  // particle's age of 0.75 seconds would give another size.
  EXPECT_NEAR(p.size, 1.75f, 1e-5f);
  EXPECT_EQ(p.color, Color(127, 127, 127, 255));

  // The constructor accepts a duration of zero, so it is forge that has to leave the particle
  // alone instead of dividing by it.
  DiscreteTimeForger never(0.0f, Color(255, 255, 255, 255), 9);
  clock.step(16);
  never.forge(*system, clock.clock->getPhysicsTime());
  EXPECT_NEAR(p.size, 1.75f, 1e-5f) << "a duration that is not positive forges nothing";

  // The first two have the right count of numbers but a duration of zero or below; the last lacks
  // one colour channel.
  for (const char* text : {"DiscreteTimeForger 0 (1 1 1 1) 3", "DiscreteTimeForger -2 (1 1 1 1) 3",
                           "DiscreteTimeForger 2 (1 1 1) 3"}) {
    log.clear();
    DiscreteTimeForger refused;
    refused.buildFromString(text);
    EXPECT_EQ(log.text(), withText("DiscreteTimeForger::buildFromString(%s): Invalid string specified, expecting 6 "
                                   "arguments with a duration above 0.\n",
                                   text));
  }
}

TEST_F(Particles, RefusedComponentStringsAreLoggedAndKeepTheValues) {
  // The expected log line, with %s where the refused text belongs.
  struct Case {
    std::string text;
    std::string line;
  };
  // Numbers that are not finite are refused like missing ones. The counts show where reading
  // stopped: TimeForger without its last size has 2 + 4 + 4 + 1 = 11 of 12, and a nan in second
  // place leaves 1.
  const Case cases[] = {
      {"GravityMover", "GravityMover::buildFromString(%s): Malformatted string found, ignoring."},
      {"GravityMover nan", "GravityMover::buildFromString(%s): Malformatted string found, ignoring."},
      {"GravityAirMover -9.8", "GravityAirMover::buildFromString(%s): Malformatted string found, ignoring."},
      {"GravityAirMover -9.8 inf", "GravityAirMover::buildFromString(%s): Malformatted string found, ignoring."},
      {"JitterMover x", "JitterMover::buildFromString(%s): Malformatted string found, ignoring."},
      {"FloorKiller", "FloorKiller::buildFromString(%s): Error reading string, ignoring."},
      {"FloorKiller -inf", "FloorKiller::buildFromString(%s): Error reading string, ignoring."},
      {"TimeKiller nan", "TimeKiller::buildFromString(%s): Invalid string specified."},
      {"TimeForger 0 2 (1 1 1 1) (1 0 0 0) 0.2",
       "TimeForger::buildFromString(%s): Invalid string specified, only read 11 arguments, expecting 12."},
      {"TimeForger 0 nan (1 1 1 1) (1 0 0 0) 0.2 1",
       "TimeForger::buildFromString(%s): Invalid string specified, only read 1 arguments, expecting 12."},
      {"ZRangeForger", "ZRangeForger::buildFromString(%s): Invalid string specified, only read 0 arguments, expecting 12."},
  };
  // Each part is built with values whose effect is known, given the bad string, and then run once;
  // the outcome must be that of the built-in values.
  for (const Case& c : cases) {
    log.clear();
    const std::string kind = c.text.substr(0, c.text.find(' '));
    std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
    Particle& p = add(*system, math::Point(0, 0, 5), math::Vector(1, 0, 0));
    if (kind == "GravityMover") {
      GravityMover mover(-10);
      mover.buildFromString(c.text);
      mover.move(*system, 1);
      EXPECT_EQ(p.velocity.z, -10.0f);
    } else if (kind == "GravityAirMover") {
      // The top speed of 100 is far above the roughly 10 reached here, so no air drag blurs the
      // check of gravity.
      GravityAirMover mover(-10, 100);
      mover.buildFromString(c.text);
      mover.move(*system, 1);
      EXPECT_EQ(p.velocity.z, -10.0f);
    } else if (kind == "JitterMover") {
      // With a jitter of 0 the particle moves by its velocity alone, from (0, 0, 5) to (1, 0, 5).
      JitterMover mover(0);
      mover.buildFromString(c.text);
      mover.move(*system, 1);
      EXPECT_EQ(p.position, math::Point(1, 0, 5));
    } else if (kind == "FloorKiller") {
      // The floor of 6 lies above the particle at 5, so it dies if the floor was kept. A floor of
      // minus infinity would have spared it.
      FloorKiller killer(6);
      killer.buildFromString(c.text);
      killer.kill(*system, 0);
      EXPECT_EQ(system->getNumParticles(), 0);
    } else if (kind == "TimeKiller") {
      // At age 5 the particle is inside the kept lifetime of 10.
      TimeKiller killer(10);
      killer.buildFromString(c.text);
      killer.kill(*system, p.birthTime + 5);
      EXPECT_EQ(system->getNumParticles(), 1);
    } else {
      TimeForger time;
      ZRangeForger range;
      // One branch is cast to the base class because the conditional needs a common type, and the
      // two forgers are unrelated to each other.
      ParticleForger& forger = kind == "TimeForger" ? static_cast<ParticleForger&>(time) : range;
      forger.buildFromString(c.text);
      forger.forge(*system, p.birthTime + 1);
      EXPECT_EQ(p.color, Color(0, 0, 0, 255)) << "the colours are taken only from a whole string";
    }
    EXPECT_EQ(log.lines(), std::vector<std::string>{withText(c.line, c.text)});
  }
}

TEST_F(Particles, TheDrawerTakesTheBlendFactorsOpenGLAllows) {
  struct Case {
    std::string text;
    GLenum src;
    GLenum dst;
    std::string line;
  };
  const std::string longWord(1024, 'a');
  // There are two kinds of failure. A string that splits into its words but names a factor that is
  // unknown or not allowed in that place falls back to GL_ONE, GL_ONE and still gets its texture.
  // A string that cannot be split, or has a word of 1024 characters, leaves GL_ZERO, GL_ZERO and
  // no texture.
  const Case cases[] = {
      {"OpenGLDrawer textures/black.tga GL_SRC_ALPHA GL_ONE", GL_SRC_ALPHA, GL_ONE, ""},
      {"OpenGLDrawer black.tga GL_ONE GL_ONE_MINUS_SRC_ALPHA", GL_ONE, GL_ONE_MINUS_SRC_ALPHA, ""},
      {"OpenGLDrawer black.tga GL_SRC_COLOR GL_ONE", GL_ONE, GL_ONE,
       "OpenGLDrawer::buildFromString(%s): invalid blend mode (GL_SRC_COLOR,GL_ONE) specified."},
      {"OpenGLDrawer black.tga GL_ONE GL_SRC_ALPHA_SATURATE", GL_ONE, GL_ONE,
       "OpenGLDrawer::buildFromString(%s): invalid blend mode (GL_ONE,GL_SRC_ALPHA_SATURATE) specified."},
      {"OpenGLDrawer black.tga gl_one GL_ONE", GL_ONE, GL_ONE,
       "OpenGLDrawer::buildFromString(%s): particle drawer read invalid blend enum."},
      {"OpenGLDrawer black.tga GL_ONE", GL_ZERO, GL_ZERO,
       "OpenGLDrawer::buildFromString(%s): particle drawer got invalid string."},
      {"OpenGLDrawer " + longWord + " GL_ONE GL_ONE", GL_ZERO, GL_ZERO,
       "OpenGLDrawer::buildFromString(%s): particle drawer got invalid string."},
  };
  for (const Case& c : cases) {
    log.clear();
    OpenGLDrawer drawer;
    drawer.buildFromString(c.text);
    EXPECT_EQ(drawer.getSrcBlend(), c.src) << c.text;
    EXPECT_EQ(drawer.getDstBlend(), c.dst) << c.text;
    // No case expects GL_ZERO from a readable string, so it doubles as the mark for no texture.
    EXPECT_EQ(drawer.getTexture() != nullptr, c.src != GL_ZERO) << c.text;
    EXPECT_EQ(log.text(), c.line.empty() ? "" : withText(c.line, c.text) + "\n");
  }
  OpenGLDrawer drawer;
  drawer.buildFromString("OpenGLDrawer textures/black.tga GL_SRC_ALPHA GL_ONE");
  // The directory in front of the name does not matter: both spellings give the same texture.
  EXPECT_EQ(drawer.getTexture(), TextureManager::getTexture(TextureManager::getHandle("black.tga")));
}

TEST_F(Particles, ADrawerWithoutATextureOnlyChecksForErrors) {
  RecordingGL gl;
  std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
  add(*system, math::Point());
  host.checks.clear();
  OpenGLDrawer().draw(*system);
  EXPECT_EQ(gl.calls(), std::vector<std::string>{});
  EXPECT_EQ(host.checks, std::vector<std::string>{"OpenGLDrawer line 43"});
}

TEST_F(Particles, TheDrawerDrawsCameraFacingSquares) {
  RecordingGL gl;
  OpenGLDrawer drawer("drawer-test.tga", GL_SRC_ALPHA, GL_ONE);
  // Loading the texture now keeps its upload out of the calls recorded below, which are cleared
  // before the draw.
  drawer.getTexture()->cache();
  std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
  add(*system, math::Point(0, 0, 0)).size = 2.0f;
  Particle& second = add(*system, math::Point(5, 1, 1));
  second.color = Color(10, 20, 30, 40);
  // Switched on so that the draw has culling to turn off and must turn it on again afterwards.
  enableGLCap(GL_CULL_FACE);
  gl.clear();
  host.checks.clear();
  drawer.draw(*system);
  // The order matters: state is set before the arrays are drawn, and depth writes, culling and the
  // matrix are put back after. The type numbers are GL_FLOAT (5126) and GL_UNSIGNED_BYTE (5121).
  // Eight vertices are two particles of four corners.
  const std::vector<std::string> state = {
      glCall("glDisable", GL_CULL_FACE),
      glCall("glBindTexture", GL_TEXTURE_2D, 1),
      glCall("glDepthMask", GL_FALSE),
      glCall("glEnable", GL_BLEND),
      glCall("glBlendFunc", GL_SRC_ALPHA, GL_ONE),
      glCall("glPushMatrix"),
      "glLoadMatrixf(ptr)",
      glCall("glEnableClientState", GL_VERTEX_ARRAY),
      glCall("glEnableClientState", GL_COLOR_ARRAY),
      glCall("glEnableClientState", GL_TEXTURE_COORD_ARRAY),
      "glVertexPointer(3,5126,0,ptr)",
      "glTexCoordPointer(2,5126,0,ptr)",
      "glColorPointer(4,5121,0,ptr)",
      glCall("glDrawArrays", GL_QUADS, 0, 8),
      glCall("glDepthMask", GL_TRUE),
      glCall("glEnable", GL_CULL_FACE),
      glCall("glPopMatrix"),
  };
  std::vector<std::string> calls;
  for (const std::string& call : gl.calls()) {
    // Texture environment and matrix mode calls are left out of the comparison, so this test does
    // not fix where they occur.
    if (call.rfind("glTexEnvi", 0) != 0 && call.rfind("glMatrixMode", 0) != 0) calls.push_back(call);
  }
  EXPECT_EQ(calls, state);
  EXPECT_EQ(host.checks, (std::vector<std::string>{"OpenGLDrawer line 43", "OpenGLDrawer line 144"}));
  ASSERT_EQ(gl.draws().size(), 1u) << "both squares in one call, in the particles' order";
  // The default camera looks along +X with +Z up: squares in the y-z plane,
  // upper left first (left is +Y).
  EXPECT_EQ(gl.draws()[0].vertices.values,
            (std::vector<float>{0, 1, 1, 0, -1, 1, 0, -1, -1, 0, 1, -1,  // the first particle
                                5, 1.5f, 1.5f, 5, 0.5f, 1.5f, 5, 0.5f, 0.5f, 5, 1.5f, 0.5f}));
  EXPECT_EQ(gl.draws()[0].texCoords.values,
            (std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0}));
  // Each corner in its particle's colour, as bytes.
  const std::vector<float>& colors = gl.draws()[0].colors.values;
  // Two particles of four corners with four channels each; the second particle's colours start at
  // 16.
  ASSERT_EQ(colors.size(), 32u);
  const Color first = system->getParticles()[0].color;
  for (int corner = 0; corner < 4; ++corner) {
    EXPECT_EQ(colors[corner * 4], first.getRed());
    EXPECT_EQ(colors[corner * 4 + 3], first.getAlpha());
    EXPECT_EQ(std::vector<float>(colors.begin() + 16 + corner * 4, colors.begin() + 20 + corner * 4),
              (std::vector<float>{10, 20, 30, 40}));
  }
  // A system without particles draws nothing.
  std::unique_ptr<ParticleSystem> empty = systemWith(FlashGenerator());
  gl.clear();
  drawer.draw(*empty);
  EXPECT_EQ(gl.count("glDrawArrays"), 0);
}
