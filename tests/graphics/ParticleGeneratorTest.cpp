/*
 * Tests where, when and how many particles the generators emit: box, fan, flash, fountain and
 * pulsed fountain. A generator is set up from a string or its constructor and handed to a system;
 * the tests then call generate on the generator the system holds, with a chosen time step, and
 * look at the new particles. The fixture's mover and killer are not run, so positions and
 * velocities are as emitted. Random values are checked against their limits, counts and timing
 * exactly.
 */
#include "ParticleFixture.h"

#include "graphics/particles/BoxGenerator.h"
#include "graphics/particles/FanGenerator.h"
#include "graphics/particles/FountainGenerator.h"
#include "graphics/particles/PulseFountainGenerator.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const Color kWhite(255, 255, 255, 255);

// The angle in radians between v and +Z. A zero vector has no angle: the division gives NaN.
float angleFromUp(const math::Vector& v) { return std::acos(v.z / v.length()); }

}  // namespace

TEST_F(Particles, ABoxGeneratorCarriesFractionsOfParticles) {
  BoxGenerator box;
  box.buildFromString("BoxGenerator 10 2 2 0.5 0.3 (0 0 4)");
  box.setSourcePosition(math::Position(math::Point(5, 6, 7), math::Vector::FORWARD, math::Vector::UP));
  std::unique_ptr<ParticleSystem> system = systemWith(box);
  ParticleGenerator& generator = *system->getGenerator();
  std::vector<int> emitted;
  for (int i = 0; i < 4; ++i) {
    const int before = system->getNumParticles();
    generator.generate(*system, 0.25f);
    emitted.push_back(system->getNumParticles() - before);
  }
  // Ten a second over a quarter second is 2.5 particles. The half is kept for the next step: 2
  // with 0.5 over, then 3 with nothing over, and so on.
  EXPECT_EQ(emitted, (std::vector<int>{2, 3, 2, 3}));
  for (int i = 0; i < system->getNumParticles(); ++i) {
    const Particle& p = system->getParticles()[i];
    // The sizes 2, 2 and 0.5 in the string reach to either side of the source at (5, 6, 7), so the
    // box is twice as wide as each.
    EXPECT_LE(std::fabs(p.position.x - 5), 2.0f);
    EXPECT_LE(std::fabs(p.position.y - 6), 2.0f);
    EXPECT_LE(std::fabs(p.position.z - 7), 0.5f);
    EXPECT_EQ(p.velocity, math::Vector(0, 0, 4));
    EXPECT_EQ(p.color, kWhite);
    EXPECT_EQ(p.size, 0.3f);
  }

  // At a rate of 0 no fraction builds up, however many steps run.
  box.buildFromString("BoxGenerator 0 2 2 0.5 0.3 (0 0 4)");
  std::unique_ptr<ParticleSystem> still = systemWith(box);
  for (int i = 0; i < 8; ++i) still->getGenerator()->generate(*still, 0.25f);
  EXPECT_EQ(still->getNumParticles(), 0);
}

TEST_F(Particles, RefusedGeneratorStringsChangeNothing) {
  struct Case {
    std::string text;
    std::string line;
  };
  const std::string box = "BoxGenerator::buildFromString(%s): Malformatted string found, ignoring.";
  const std::string fan = "FanGenerator::buildFromString(%s): Malformatted string found, ignoring.";
  const std::string flash = "FlashGenerator::buildFromString(%s): Malformatted string found, ignoring.";
  const std::string fountain = "FountainGenerator::buildFromString(%s): Malformatted string found, ignoring.";
  // Besides missing and non-finite numbers, counts that are negative or far too large are refused.
  // A flash takes its colour and colour spread together or not at all: a colour alone, or a spread
  // with a nan, spoils the string.
  const Case cases[] = {
      {"BoxGenerator 10 2 2 0.5 0.3 (0 0)", box},
      {"BoxGenerator nan 2 2 0.5 0.3 (0 0 4)", box},
      {"BoxGenerator 10 2 inf 0.5 0.3 (0 0 4)", box},
      {"FanGenerator 10 5 1 1 0 0", fan},
      {"FanGenerator 10 70000 1 1 0 0 1", fan},
      {"FanGenerator 10 -1 1 1 0 0 1", fan},
      {"FanGenerator 10 5 1 nan 0 0 1", fan},
      {"FlashGenerator 50 3 0 0.2 (1 1 1 1)", flash},
      {"FlashGenerator 2000000000 3 0 0.2", flash},
      {"FlashGenerator -1 3 0 0.2", flash},
      {"FlashGenerator 50 3 0 inf", flash},
      {"FlashGenerator 50 3 0 0.2 (1 1 1 1) (0 0 0 nan)", flash},
      {"FountainGenerator 25 0.4 0 0 6", fountain},
      {"FountainGenerator 25 0.4 0 -inf 6 0.25", fountain},
  };
  for (const Case& c : cases) {
    // A box generator of rate 4 at (1, 1, 1), a fan, a flash or a fountain
    // of one particle a second: one update shows whether it changed.
    std::unique_ptr<ParticleGenerator> generator;
    const std::string kind = c.text.substr(0, c.text.find(' '));
    if (kind == "BoxGenerator") generator.reset(new BoxGenerator(math::Point(1, 1, 1), math::Box(), 4, 1, math::Vector::ZERO));
    if (kind == "FanGenerator") generator.reset(new FanGenerator(math::Position(), 0, math::Vector::UP, 4, 1, 1));
    if (kind == "FlashGenerator") generator.reset(new FlashGenerator(math::Point(), 4, 1, 0, 1, kWhite, Color(0, 0, 0, 0)));
    if (kind == "FountainGenerator") generator.reset(new FountainGenerator(math::Position(), 0, math::Vector::UP, 4, 1));
    // Stops here if a case names a kind that none of the lines above builds, before the pointer is
    // used.
    ASSERT_TRUE(generator) << c.text;
    log.clear();
    generator->buildFromString(c.text);
    std::string line = c.line;
    line.replace(line.find("%s"), 2, c.text);
    EXPECT_EQ(log.lines(), std::vector<std::string>{line});
    std::unique_ptr<ParticleSystem> system = systemWith(*generator);
    system->getGenerator()->generate(*system, 1.0f);
    // The refused strings ask for other amounts, such as 10, 25 or 50, so a count of 4 means that
    // the old rate or burst size was kept.
    EXPECT_EQ(system->getNumParticles(), 4) << c.text;
  }
}

TEST_F(Particles, AFlashBurstsOnceAtTheFirstStepWithTime) {
  FlashGenerator flash;
  flash.buildFromString("FlashGenerator 50 3 0 0.2");
  std::unique_ptr<ParticleSystem> system = systemWith(flash);
  // A step of zero length must not use up the burst, or the next step would emit nothing.
  system->getGenerator()->generate(*system, 0.0f);
  EXPECT_EQ(system->getNumParticles(), 0) << "no time, no flash";
  system->getGenerator()->generate(*system, 0.1f);
  ASSERT_EQ(system->getNumParticles(), 50);
  for (int i = 0; i < 50; ++i) {
    const Particle& p = system->getParticles()[i];
    EXPECT_EQ(p.color, kWhite);
    // The speed spread in this string is 0, so the directions vary but the speed is 3 for all 50.
    EXPECT_NEAR(p.velocity.length(), 3.0f, 1e-4f);
    EXPECT_EQ(p.size, 0.2f);
  }
  // The burst is spent, so further time adds nothing.
  system->getGenerator()->generate(*system, 0.1f);
  EXPECT_EQ(system->getNumParticles(), 50);

  flash.buildFromString("FlashGenerator 20 3 1 0.2 (0.5 0.5 0.5 1) (0.2 0 0 0)");
  std::unique_ptr<ParticleSystem> coloured = systemWith(flash);
  coloured->getGenerator()->generate(*coloured, 0.1f);
  ASSERT_EQ(coloured->getNumParticles(), 20);
  for (int i = 0; i < 20; ++i) {
    const Particle& p = coloured->getParticles()[i];
    // Half of 255 is cut to 127, and the red spread of 0.2 is 51 either way. Green and alpha have
    // no spread and come out exact; the speed may differ from 3 by the spread of 1.
    EXPECT_NEAR(p.color.getRed(), 127, 51);
    EXPECT_EQ(p.color.getGreen(), 127);
    EXPECT_EQ(p.color.getAlpha(), 255);
    EXPECT_NEAR(p.velocity.length(), 3.0f, 1.0f + 1e-4f);
  }
}

TEST_F(Particles, AFlashStopsAtTheMostParticlesASystemHolds) {
  // The constructor accepts a burst larger than a system can hold; the limit is met while
  // generating.
  std::unique_ptr<ParticleSystem> system =
      systemWith(FlashGenerator(math::Point(), 70000, 1, 0, 1, kWhite, Color(0, 0, 0, 0)));
  system->getGenerator()->generate(*system, 0.1f);
  EXPECT_EQ(system->getNumParticles(), ParticleSystem::kMaxParticles);
  EXPECT_EQ(log.lines().back(), "FlashGenerator::generate: Max particles reached, generate terminated early.");
  log.clear();
  // The particles that did not fit are dropped, not kept for later: a second step neither tries
  // again nor logs again.
  system->getGenerator()->generate(*system, 0.1f);
  EXPECT_EQ(log.text(), "") << "the burst is over";
}

TEST_F(Particles, AFanRunsEvenlyAcrossItsSpread) {
  FanGenerator fan;
  fan.buildFromString("FanGenerator 1 5 1 2 0 0 0.5");
  std::unique_ptr<ParticleSystem> system = systemWith(fan);
  system->getGenerator()->generate(*system, 1.0f);
  ASSERT_EQ(system->getNumParticles(), 5);
  // Five particles leave four gaps over the angles from -0.5 to 0.5, so they stand 1 / 4 = 0.25
  // radians apart, in emission order.
  const float offsets[] = {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f};
  for (int i = 0; i < 5; ++i) {
    const math::Vector& v = system->getParticles()[i].velocity;
    EXPECT_NEAR(std::atan2(v.y, v.x), offsets[i], 1e-5f);
    EXPECT_NEAR(v.length(), 2.0f, 1e-5f);
  }

  // A fan of one has no gaps to divide the spread by. Its particle flies down the middle: the
  // source faces +Y, so the velocity (2, 0, 0) becomes (0, 2, 0), not turned by the spread of 0.5.
  FanGenerator single(math::Position(math::Point(3, 0, 0), math::Vector(0, 1, 0), math::Vector::UP), 1,
                      math::Vector(2, 0, 0), 1, 1, 0.5f);
  std::unique_ptr<ParticleSystem> one = systemWith(single);
  one->getGenerator()->generate(*one, 2.0f);
  ASSERT_EQ(one->getNumParticles(), 2) << "one fan of one particle a second";
  EXPECT_NEAR(one->getParticles()[0].velocity.y, 2.0f, 1e-5f) << "the velocity turns with the source frame";
  EXPECT_EQ(one->getParticles()[0].position, math::Point(3, 0, 0));
}

TEST_F(Particles, AFountainSpraysAroundItsDirection) {
  // The direction is what the fountain is given, the axis is the middle of the spray expected from
  // it. They differ for straight down, where the spray is expected around up.
  struct Case {
    math::Vector direction;
    math::Vector axis;
  };
  const Case cases[] = {{math::Vector(0, 0, 5), math::Vector::UP},
                        {math::Vector(0, 0, -5), math::Vector::UP},
                        {math::Vector(5, 0, 0), math::Vector::FORWARD},
                        {math::Vector(0, -3, 4), math::Vector(0, -0.6f, 0.8f)}};
  for (const Case& c : cases) {
    std::unique_ptr<ParticleSystem> system = systemWith(FountainGenerator(math::Position(), 0.3f, c.direction, 200, 1));
    system->getGenerator()->generate(*system, 0.5f);
    // 200 a second over half a second.
    ASSERT_EQ(system->getNumParticles(), 100);
    for (int i = 0; i < 100; ++i) {
      const Particle& p = system->getParticles()[i];
      const float speed = p.velocity.length();
      // All four directions have length 5, and the speed varies by a tenth of that either way.
      EXPECT_GE(speed, 4.5f - 1e-4f);
      EXPECT_LE(speed, 5.5f + 1e-4f);
      EXPECT_LE(std::acos(math::dot(p.velocity, c.axis) / speed), 0.3f + 1e-3f) << c.direction;
      // Spread along the step's path.
      const math::Vector travelled(math::Point(), p.position);
      // Particles count as born at different moments of the step, so each may already have flown
      // for up to the full half second, but no further.
      EXPECT_LE(travelled.length(), speed * 0.5f + 1e-4f);
    }
  }
}

TEST_F(Particles, APulsedFountainSpraysInTheOnPartOfEachCycle) {
  PulseFountainGenerator pulse;
  // On for 0.5 seconds and off for 1.5, a cycle of 2, followed by the whole string of the fountain
  // it drives.
  pulse.buildFromString("PulseFountainGenerator 0.5 1.5 FountainGenerator 25 0.4 0 0 6 0.25");
  EXPECT_EQ(log.text(), "");
  std::unique_ptr<ParticleSystem> system = systemWith(pulse);
  std::vector<bool> sprayed;
  for (int i = 0; i < 16; ++i) {
    const int before = system->getNumParticles();
    system->getGenerator()->generate(*system, 0.25f);
    // While on, a step emits 25 * 0.25, about 6 particles, so any growth shows that the fountain
    // ran.
    sprayed.push_back(system->getNumParticles() > before);
  }
  // Phases 0.25, 0.5, 0.75, ... 1.75, 0 (a new cycle), ...
  EXPECT_EQ(sprayed, (std::vector<bool>{true, true, false, false, false, false, false, true, true, true, false, false,
                                        false, false, false, true}));
  for (int i = 0; i < system->getNumParticles(); ++i) {
    const Particle& p = system->getParticles()[i];
    EXPECT_NEAR(p.velocity.length(), 6.0f, 0.6f + 1e-4f);
    EXPECT_LE(angleFromUp(p.velocity), 0.4f + 1e-3f);
    EXPECT_EQ(p.size, 0.25f);
  }

  PulseFountainGenerator always;
  // Both times are 0, so there is no cycle length to wrap the phase by. Four steps of 8 * 0.25 = 2
  // particles make 8.
  always.buildFromString("PulseFountainGenerator 0 0 FountainGenerator 8 0 0 0 1 1");
  std::unique_ptr<ParticleSystem> steady = systemWith(always);
  for (int i = 0; i < 4; ++i) steady->getGenerator()->generate(*steady, 0.25f);
  EXPECT_EQ(steady->getNumParticles(), 8) << "no cycle: it sprays every step";
}

TEST_F(Particles, APulsedFountainStringWithoutItsFountainIsRefusedWhole) {
  // The space between 1.5 and the fountain's name is missing, so the fountain's string is not
  // found.
  const std::string text = "PulseFountainGenerator 0.5 1.5FountainGenerator 25 0.4 0 0 6 0.25";
  PulseFountainGenerator pulse;
  pulse.buildFromString(text);
  EXPECT_EQ(log.text(), "PulseFountainGenerator::buildFromString(" + text + "): Malformatted string received!\n");
  std::unique_ptr<ParticleSystem> system = systemWith(pulse);
  system->getGenerator()->generate(*system, 1.0f);
  // The on and off times must not be taken from the refused string either: with 0.5 on and 1.5
  // off, a step of one second would land in the off part and emit nothing.
  EXPECT_EQ(system->getNumParticles(), 30) << "still the default fountain, on all the time";
  EXPECT_EQ(system->getParticles()[0].velocity.length(), 0.0f);
}
