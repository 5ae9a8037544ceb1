// Particle component strings, as scripts hand them in: every component
// class reads the text, then a system built from the components runs a few
// steps, drawing into the GL table that does nothing.

#include "FuzzSupport.h"

#include "graphics/OpenGLDrawer.h"
#include "graphics/particles/BoxGenerator.h"
#include "graphics/particles/DefaultForger.h"
#include "graphics/particles/DiscreteTimeForger.h"
#include "graphics/particles/FanGenerator.h"
#include "graphics/particles/FlashGenerator.h"
#include "graphics/particles/FloorKiller.h"
#include "graphics/particles/FountainGenerator.h"
#include "graphics/particles/GravityAirMover.h"
#include "graphics/particles/GravityMover.h"
#include "graphics/particles/JitterMover.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/PulseFountainGenerator.h"
#include "graphics/particles/TimeForger.h"
#include "graphics/particles/TimeKiller.h"
#include "graphics/particles/ZRangeForger.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Every component logs an error when it refuses the text; one that takes it
// without a word is the reader the input reached.
template <class Component>
Component built(Component component, const std::string& text) {
  // The count is compared before and after because earlier components given the same text may have
  // logged errors already: 3 before and 3 after means this one took the text, 4 means it refused
  // it. A component that refused is still returned and takes part in the run.
  const size_t errors = qvfuzz::errorCount();
  component.buildFromString(text);
  if (qvfuzz::errorCount() == errors) qvfuzz::reachedReader();
  return component;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  const std::string text = qvfuzz::textOf(data, size);
  std::vector<std::unique_ptr<ParticleGenerator>> generators;
  generators.emplace_back(new BoxGenerator(built(BoxGenerator(), text)));
  generators.emplace_back(new FanGenerator(built(FanGenerator(), text)));
  generators.emplace_back(new FlashGenerator(built(FlashGenerator(), text)));
  generators.emplace_back(new FountainGenerator(built(FountainGenerator(), text)));
  generators.emplace_back(new PulseFountainGenerator(built(PulseFountainGenerator(), text)));
  const GravityMover gravity = built(GravityMover(-9.8f), text);
  const GravityAirMover air = built(GravityAirMover(-9.8f, 3.0f), text);
  const JitterMover jitter = built(JitterMover(1.0f), text);
  const FloorKiller floor = built(FloorKiller(0.0f), text);
  const TimeKiller time = built(TimeKiller(2.0f), text);
  const DiscreteTimeForger discrete = built(DiscreteTimeForger(), text);
  const TimeForger timeForger = built(TimeForger(), text);
  const ZRangeForger range = built(ZRangeForger(), text);
  const OpenGLDrawer drawer = built(OpenGLDrawer(), text);
  // These tables point at the locals above, which outlive every system built in the loop.
  const ParticleMover* movers[] = {&gravity, &air, &jitter};
  const ParticleForger* forgers[] = {&discrete, &timeForger, &range};
  for (size_t g = 0; g < generators.size(); ++g) {
    // The index picks the partners, so the five generators meet different mixes: g = 0 gets
    // gravity, time and discrete, g = 1 gets air, floor and timeForger, g = 4 gets air, time and
    // timeForger. The cast gives both arms of the conditional the common base type; FloorKiller
    // and TimeKiller alone would not compile.
    ParticleSystem system(*movers[g % 3], g % 2 ? static_cast<const ParticleKiller&>(floor) : time, *generators[g],
                          drawer, *forgers[g % 3]);
    // The first step has a dt of zero, which tries the components with no time passed; the steps
    // add up to 0.75.
    for (float dt : {0.0f, 0.25f, 0.5f}) {
      // Generating comes first so that the later stages have particles to work on within the same
      // step, and killing precedes forging and drawing so that these see what is left.
      system.getGenerator()->generate(system, dt);
      system.getMover()->move(system, dt);
      system.getKiller()->kill(system, dt);
      system.getForger()->forge(system, dt);
      system.getDrawer()->draw(system);
    }
  }
  return 0;
}
