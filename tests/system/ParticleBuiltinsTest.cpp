/*
 * Drives the particle built-ins from a compiled script and inspects the resulting systems through
 * ParticleSystemManager. The fixture compiles the probe script into a temporary folder, loads it
 * into a test machine, and clears the manager after each test. A test makes a system by script,
 * keeps its integer ID, and uses that ID both for later script calls and for looking up the C++
 * object. Effects take a longer path: a name is matched against the compiled files under Include,
 * and the chosen class runs on a borrowed machine and makes systems of its own. Those systems are
 * found by scanning the IDs, because a spawn returns only true or false.
 */
#include "IceCall.h"
#include "ScriptFolder.h"

#include "graphics/OpenGLDrawer.h"
#include "graphics/particles/DefaultForger.h"
#include "graphics/particles/FloorKiller.h"
#include "graphics/particles/FountainGenerator.h"
#include "graphics/particles/GravityMover.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "graphics/particles/TimeKiller.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "system/SystemParticle.h"
#include "util/ErrorLog.h"
#include "util/Position.h"
#include "vm/VirtualMachine.h"
#include "vm/TempVm.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// One thin script method for each built-in, so that a test can reach it by a short name. Positions
// are built inside the script, since the tests pass only numbers and strings: source and spawnAt
// take just the x, and the spawn functions use a fixed lifetime of 1.5.
const char kParticleProbe[] =
    "class ParticleProbe\n"
    "  system as GameSystemSystemObject\n"
    "  sub init(system as GameSystemSystemObject)\n"
    "    this.system = system\n"
    "  end sub\n"
    "  function make() as integer\n"
    "    make = system.createParticleSystem()\n"
    "  end function\n"
    "  function remove(ps as integer) as boolean\n"
    "    remove = system.deleteParticleSystem(ps)\n"
    "  end function\n"
    "  sub gen(ps as integer, s as string)\n"
    "    call system.setGenerator(ps, s)\n"
    "  end sub\n"
    "  sub drawer(ps as integer, s as string)\n"
    "    call system.setDrawer(ps, s)\n"
    "  end sub\n"
    "  sub mover(ps as integer, s as string)\n"
    "    call system.setMover(ps, s)\n"
    "  end sub\n"
    "  sub forger(ps as integer, s as string)\n"
    "    call system.setForger(ps, s)\n"
    "  end sub\n"
    "  sub killer(ps as integer, s as string)\n"
    "    call system.setKiller(ps, s)\n"
    "  end sub\n"
    "  sub limit(ps as integer, n as integer)\n"
    "    call system.setMaxParticles(ps, n)\n"
    "  end sub\n"
    "  sub temporary(ps as integer)\n"
    "    call system.particlesSetTemporary(ps, true)\n"
    "  end sub\n"
    "  sub lifetime(ps as integer, t as float)\n"
    "    call system.particlesSetLifetime(ps, t)\n"
    "  end sub\n"
    "  sub source(ps as integer, x as float)\n"
    "    p as Position\n"
    "    p = new Position()\n"
    "    p.location.x = x\n"
    "    call system.particlesSetSourcePosition(ps, p)\n"
    "  end sub\n"
    "  sub attach(ps as integer, id as integer)\n"
    "    call system.particlesAttachToID(ps, id)\n"
    "  end sub\n"
    "  sub attachOffset(ps as integer, id as integer)\n"
    "    call system.particlesAttachToIDWithOffset(ps, id, new Position())\n"
    "  end sub\n"
    "  sub off(ps as integer)\n"
    "    call system.particlesTurnOff(ps)\n"
    "  end sub\n"
    "  sub on(ps as integer)\n"
    "    call system.particlesTurnOn(ps)\n"
    "  end sub\n"
    "  function spawn(spec as string, id as integer) as boolean\n"
    "    spawn = system.spawnEffect(spec, id, new Position(), 1.5)\n"
    "  end function\n"
    "  function spawnAt(spec as string, x as float) as boolean\n"
    "    p as Position\n"
    "    p = new Position()\n"
    "    p.location.x = x\n"
    "    spawnAt = system.spawnEffectAtPosition(spec, p, 1.5)\n"
    "  end function\n"
    "end class\n";

// An effect that records its calls in particle systems of its own: the
// source's x is the object ID (or the position's x) and the lifetime is the
// system's limit.
const char kMarkerEffect[] =
    "class %NAME%\n"
    "  system as GameSystemSystemObject\n"
    "  sub init(system as GameSystemSystemObject)\n"
    "    this.system = system\n"
    "  end sub\n"
    "  sub spawnEffect(objectID as integer, localOffset as Position, lifetime as float)\n"
    "    ps as integer\n"
    "    ps = system.createParticleSystem()\n"
    "    call system.setKiller(ps, \"%KILLER%\")\n"
    "    call system.setMaxParticles(ps, objectID)\n"
    "  end sub\n"
    "  sub spawnEffectAtPosition(worldPos as Position, lifetime as float)\n"
    "    ps as integer\n"
    "    ps = system.createParticleSystem()\n"
    "    call system.setKiller(ps, \"%KILLER%\")\n"
    "    call system.setMaxParticles(ps, 1000 + worldPos.location.x)\n"
    "  end sub\n"
    "end class\n";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty, as an empty one matches everywhere
  // and the loop would not end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The gravity a system's mover applies: the speed one particle gains in a
// second from rest.
float gravityOf(ParticleSystem& system) {
  Particle* particle = system.getNewParticle();
  particle->velocity = math::Vector(0.0f, 0.0f, 0.0f);
  // The step is one second long and the particle starts at rest, so the gained speed equals the
  // gravity: -2 after one second means a gravity of -2.
  system.getMover()->move(system, 1.0f);
  // Relies on the new particle being the last in the array. It is removed again below, so that
  // measuring leaves the system without an extra particle.
  const float gained = system.getParticles()[system.getNumParticles() - 1].velocity.z;
  system.removeParticle(system.getNumParticles() - 1);
  return gained;
}

// Finds the live systems by trying the IDs from 1 to 9999; a higher ID would go unnoticed. The set
// is ordered, so its first element is the lowest ID.
std::set<int> systemIDs() {
  std::set<int> ids;
  for (int id = 1; id < 10000; ++id) {
    if (ParticleSystemManager::getInstance()->find(id) != nullptr) ids.insert(id);
  }
  return ids;
}

// Holds the script folder, the machine and the compiled probe for one test. Members are destroyed
// in reverse order, so the machine goes before the folder its script came from.
class ParticleBuiltins : public ::testing::Test {
public:
  void SetUp() override {
    probe = folder.compile("Scenarios/ParticleProbe.ice", kParticleProbe);
    // An empty name means that the compilation failed. The assertion stops here, before the load
    // is tried with it.
    ASSERT_FALSE(probe.empty());
    ASSERT_TRUE(vm->loadVMF(probe, true, "GameSystemSystemObject"));
  }
  // The manager is a singleton that outlives the fixture. Systems left in it would show up in the
  // next test's systemIDs and upset its counts.
  void TearDown() override { ParticleSystemManager::getInstance()->clear(); }

  // Builds an effect class from the marker template. The name serves as both class name and file
  // name, and the compiled file is later looked up as Include/name.vmf. The killer string ends up
  // inside a script string literal, so it must not contain quotes.
  void addEffect(const std::string& name, const std::string& killer) {
    const std::string source = replaced(replaced(kMarkerEffect, "%NAME%", name), "%KILLER%", killer);
    ASSERT_FALSE(folder.compile("Include/" + name + ".ice", source).empty());
  }

  // For script functions, whose result comes back as T. The tests read script booleans as int, 1
  // or 0.
  template <class T, class... Args>
  T call(const std::string& method, Args... args) {
    return qvtest::callMain<T>(vm.get(), method, args...);
  }
  // For script subs, which have no result; their effect has to be read from the system or from the
  // log.
  template <class... Args>
  void run(const std::string& method, Args... args) {
    qvtest::callSub(vm.get(), method, args...);
  }
  // Gives null for an ID that is not in use, which is how the tests see that a system was removed.
  ParticleSystem* find(int ps) { return ParticleSystemManager::getInstance()->find(ps); }

  qvtest::ScriptFolder folder;
  qvtest::TestMachine vm;
  std::string probe;
};

TEST_F(ParticleBuiltins, NewSystemsHaveTheDefaultComponents) {
  qvtest::LogCapture log;
  const int ps = call<int>("make");
  ParticleSystem* system = find(ps);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(log.text(), "");
  EXPECT_NE(dynamic_cast<GravityMover*>(system->getMover()), nullptr);
  // The default mover is given -2, which differs from the -9.8 a GravityMover has when its string
  // names no gravity.
  EXPECT_FLOAT_EQ(gravityOf(*system), -2.0f);
  EXPECT_NE(dynamic_cast<FloorKiller*>(system->getKiller()), nullptr);
  EXPECT_NE(dynamic_cast<DefaultForger*>(system->getForger()), nullptr);
  auto* generator = dynamic_cast<FountainGenerator*>(system->getGenerator());
  ASSERT_NE(generator, nullptr);
  EXPECT_FLOAT_EQ(generator->getRate(), 5.0f);
  // New systems start 5 above the origin and spray upwards: forward points along z, so up has to
  // lie elsewhere and is the x axis.
  const math::Position& source = generator->getSourcePosition();
  EXPECT_FLOAT_EQ(source.point().z, 5.0f);
  EXPECT_FLOAT_EQ(source.forward().z, 1.0f);
  EXPECT_FLOAT_EQ(source.up().x, 1.0f);
  auto* drawer = dynamic_cast<OpenGLDrawer*>(system->getDrawer());
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->getSrcBlend(), 770u);
  EXPECT_EQ(drawer->getDstBlend(), 771u);
  EXPECT_NE(drawer->getTexture(), nullptr);

  EXPECT_NE(call<int>("make"), ps);
  EXPECT_EQ(call<int>("remove", ps), 1);
  EXPECT_EQ(find(ps), nullptr);
  // The first removal took the system away, so removing the same ID again reports false.
  EXPECT_EQ(call<int>("remove", ps), 0);
}

TEST_F(ParticleBuiltins, ComponentStringsPickTheClassByItsExactName) {
  const int ps = call<int>("make");
  ParticleSystem* system = find(ps);
  qvtest::LogCapture log;

  // A name that only differs in case: nothing changes, nothing is logged.
  ParticleGenerator* generator = system->getGenerator();
  run("gen", ps, "fountainGenerator 1 2 3 4 5 6");
  // Comparing the pointers shows that the generator was not even rebuilt. An unknown generator
  // name is dropped silently, unlike unknown names for the other components below.
  EXPECT_EQ(system->getGenerator(), generator);
  EXPECT_EQ(log.text(), "");
  // The first number after the class name is the rate.
  run("gen", ps, "FountainGenerator 9.0 0.1 0 0 1 0.2");
  EXPECT_FLOAT_EQ(system->getGenerator()->getRate(), 9.0f);

  // The mover's own error, then the gravity it was built with.
  run("mover", ps, "GravityMover");
  // The missing number is logged once, but the new mover is still installed: the gravity goes from
  // -2 to -9.8.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.text().find("GravityMover"), std::string::npos);
  EXPECT_FLOAT_EQ(gravityOf(*system), -9.8f);
  log.clear();
  run("mover", ps, "GravityMover -4.5");
  EXPECT_FLOAT_EQ(gravityOf(*system), -4.5f);
  run("killer", ps, "TimeKiller 2.0");
  EXPECT_NE(dynamic_cast<TimeKiller*>(system->getKiller()), nullptr);
  run("forger", ps, "DefaultForger");
  EXPECT_EQ(log.text(), "");

  // One refused string: the probe method to call, the text to pass and the exact log text
  // expected.
  struct Refusal {
    const char* method;
    const char* text;
    const char* line;
  };
  // The drawer's message repeats the whole string, the others only the first word: "Gravitymover
  // -1" is reported as (Gravitymover). A string of blanks has no first word, hence the empty
  // brackets for the killer.
  const Refusal refusals[] = {
      {"drawer", "OpenGLDrawerX a b c",
       "SystemParticle::sys_setDrawer(OpenGLDrawerX a b c): Malformed drawer string found, ignoring.\n"},
      {"drawer", "", "SystemParticle::sys_setDrawer(): Malformed drawer string found, ignoring.\n"},
      {"mover", "Gravitymover -1", "SystemParticle::sys_setMover(): Mover (Gravitymover) not recognized.\n"},
      {"forger", "TimeForgerX 1", "SystemParticle::sys_setForger(): Forger (TimeForgerX) not recognized.\n"},
      {"killer", "   ", "SystemParticle::sys_setKiller(): Killer () not recognized.\n"},
  };
  // Remembered before the refusals, so that the comparison after the loop shows that refused
  // strings leave the installed drawer and mover in place.
  ParticleDrawer* drawer = system->getDrawer();
  ParticleMover* mover = system->getMover();
  for (const Refusal& refusal : refusals) {
    log.clear();
    run(refusal.method, ps, refusal.text);
    EXPECT_EQ(log.text(), refusal.line) << refusal.text;
  }
  EXPECT_EQ(system->getDrawer(), drawer);
  EXPECT_EQ(system->getMover(), mover);
}

TEST_F(ParticleBuiltins, OverlongDrawerWordsAreRefusedByTheDrawer) {
  const int ps = call<int>("make");
  ParticleSystem* system = find(ps);
  ParticleDrawer* before = system->getDrawer();
  qvtest::LogCapture log;
  const std::string longName(5000, 'x');
  // Both the texture path, 5013 characters long, and the second blend word are far longer than
  // real ones. The class name is correct, so the string gets past the built-in and it is the
  // drawer that rejects it.
  const std::string text = "OpenGLDrawer textures/" + longName + ".tga GL_ONE " + std::string(3000, 'G');
  run("drawer", ps, text.c_str());
  ASSERT_EQ(log.lines().size(), 1u);
  // rfind with position 0 can match only at the start, so this tests that the line begins with the
  // drawer's own method.
  EXPECT_EQ(log.text().rfind("OpenGLDrawer::buildFromString(", 0), 0u);
  auto* after = dynamic_cast<OpenGLDrawer*>(system->getDrawer());
  // Installed as built: no texture read from the string.
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(after->getTexture(), nullptr);
}

TEST_F(ParticleBuiltins, AnUnknownSystemIsReportedByEachBuiltin) {
  const int ps = call<int>("make");
  // Only one system exists in this test, so an ID 100 further on belongs to none.
  const int missing = ps + 100;
  // Captures errors and warnings together, because the temporary flag reports at a different level
  // from the other setters.
  qvtest::LogCapture log("ew");
  // Pairs a built-in's name, as it appears in the log, with a call that provokes it. The lambdas
  // capture nothing and get the fixture as an argument, which lets them be stored as plain
  // function pointers.
  struct Case {
    const char* name;
    void (*run)(ParticleBuiltins&, int);
  };
  const Case cases[] = {
      {"sys_setGenerator", [](ParticleBuiltins& t, int id) { t.run("gen", id, "Wrong 1"); }},
      {"sys_setDrawer", [](ParticleBuiltins& t, int id) { t.run("drawer", id, "Wrong"); }},
      {"sys_setMover", [](ParticleBuiltins& t, int id) { t.run("mover", id, "Wrong"); }},
      {"sys_setForger", [](ParticleBuiltins& t, int id) { t.run("forger", id, "Wrong"); }},
      {"sys_setKiller", [](ParticleBuiltins& t, int id) { t.run("killer", id, "Wrong"); }},
      {"sys_setMaxParticles", [](ParticleBuiltins& t, int id) { t.run("limit", id, 5); }},
      {"sys_particlesSetLifetime", [](ParticleBuiltins& t, int id) { t.run("lifetime", id, 1.0f); }},
      {"sys_particlesSetSourcePosition", [](ParticleBuiltins& t, int id) { t.run("source", id, 1.0f); }},
      {"sys_particlesAttachToID", [](ParticleBuiltins& t, int id) { t.run("attach", id, 7); }},
      {"sys_particlesAttachToIDWithOffset", [](ParticleBuiltins& t, int id) { t.run("attachOffset", id, 7); }},
      {"sys_particlesTurnOff", [](ParticleBuiltins& t, int id) { t.run("off", id); }},
      {"sys_particlesTurnOn", [](ParticleBuiltins& t, int id) { t.run("on", id); }},
  };
  for (const Case& c : cases) {
    log.clear();
    c.run(*this, missing);
    // The component strings passed above are wrong as well, yet only the ID is reported. This pins
    // the order: the system is looked up before the string is judged.
    EXPECT_EQ(log.text(), std::string("SystemParticle::") + c.name + "(): Invalid particle system ID used.\n");
  }

  // The temporary flag: a plain line, only with warnings enabled.
  log.clear();
  run("temporary", missing);
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"SystemParticle::sys_particlesSetTemporary(): Invalid particle system ID used."});
  {
    // With only errors captured the same call leaves no text, which shows that the line is a
    // warning.
    qvtest::LogCapture errorsOnly("e");
    run("temporary", missing);
    EXPECT_EQ(errorsOnly.text(), "");
  }

  // Object 0 ends the attach built-ins before the lookup.
  log.clear();
  run("attach", missing, 0);
  run("attachOffset", missing, 0);
  // The same early end applies to a system that exists: nothing is logged and its generator stays
  // attached to 0.
  run("attach", ps, 0);
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(find(ps)->getGenerator()->getAttachedObject(), 0);
}

TEST_F(ParticleBuiltins, SettersReachTheSystem) {
  const int ps = call<int>("make");
  ParticleSystem* system = find(ps);
  run("limit", ps, 12);
  EXPECT_EQ(system->getMaxParticles(), 12);
  run("temporary", ps);
  EXPECT_TRUE(system->isTemporary());
  // Switched off first, so that the following on has a change to make and cannot pass merely
  // because the system was on already.
  run("off", ps);
  EXPECT_FALSE(system->isOn());
  run("on", ps);
  EXPECT_TRUE(system->isOn());
  run("source", ps, 3.0f);
  EXPECT_FLOAT_EQ(system->getGenerator()->getSourcePosition().point().x, 3.0f);
  // No object with the ID 42 is made here; the generator just records the number.
  run("attach", ps, 42);
  EXPECT_EQ(system->getGenerator()->getAttachedObject(), 42);
}

TEST_F(ParticleBuiltins, EffectsAreFoundByNameAndCalledOnASpareMachine) {
  // The effect files must be in place before the first spawn, because the catalogue is read once
  // and kept for later lookups.
  addEffect("SparkEffectOne", "TimeKiller 1.0");
  addEffect("SparkEffectTwo", "TimeKiller 2.0");
  // Spelled with a single f on purpose: the name lacks the word Effect, so the file is not taken
  // as an effect and the search for SparkNot below finds nothing.
  addEffect("SparkNotAnEfect", "TimeKiller 3.0");
  {
    // A file of the catalogue that is no class.
    FILE* file = std::fopen((folder.path() + "/Include/BrokenEffect.vmf").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a class", file);
    std::fclose(file);
  }

  // No match: false, nothing loaded.
  qvtest::LogCapture log;
  EXPECT_EQ(call<int>("spawn", "SparkNot", 5), 0);
  EXPECT_EQ(call<int>("spawnAt", "nothing", 1.0f), 0);
  EXPECT_TRUE(systemIDs().empty());
  EXPECT_EQ(log.text(), "");

  // Either of two matches, in any case of letters.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(call<int>("spawn", "SPARKEFFECT", 7), 1);
  }
  for (int id : systemIDs()) {
    ParticleSystem* system = find(id);
    // The marker effect stores the object ID as the limit, so 7 shows that the ID passed to spawn
    // reached the effect, whichever of the two was chosen.
    EXPECT_EQ(system->getMaxParticles(), 7);
    EXPECT_NE(dynamic_cast<TimeKiller*>(system->getKiller()), nullptr);
  }
  EXPECT_GE(systemIDs().size(), 2u);
  std::string chosen;
  std::set<std::string> files;
  // The choice between matches is random. If both are equally likely, the chance that 60 draws
  // miss one of them is 2 in 2 to the 60th, so the exact comparison below is dependable.
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(SystemParticle::resolveEffectFile("sparkeffect", chosen));
    files.insert(chosen);
  }
  EXPECT_EQ(files, (std::set<std::string>{"Include/SparkEffectOne.vmf", "Include/SparkEffectTwo.vmf"}));
  EXPECT_EQ(log.text(), "");

  // Removes the systems of the earlier spawns, so that exactly one is left to count after the next
  // call.
  ParticleSystemManager::getInstance()->clear();
  // The text may match in the middle of a name: effectTwo is found within SparkEffectTwo, and case
  // is ignored.
  EXPECT_EQ(call<int>("spawnAt", "effectTwo", 4.0f), 1);
  const std::set<int> ids = systemIDs();
  ASSERT_EQ(ids.size(), 1u);
  // The position variant sets the limit to 1000 plus x, so x = 4 gives 1004. A limit of 1000 or
  // more thus tells it from the variant for objects.
  EXPECT_EQ(find(*ids.begin())->getMaxParticles(), 1004);

  // A match that does not load: true, with the line naming the file.
  log.clear();
  // The result says whether a file matched, not whether the effect ran, so a broken class still
  // counts as true.
  EXPECT_EQ(call<int>("spawnAt", "broken", 1.0f), 1);
  EXPECT_TRUE(log.contains("SystemParticle::spawnEffectAtPosition(): Couldn't load vm Include/BrokenEffect.vmf.\n"))
      << log.text();
  log.clear();
  EXPECT_EQ(call<int>("spawn", "broken", 1), 1);
  EXPECT_TRUE(log.contains("SystemParticle::spawnEffect(): Couldn't load vm Include/BrokenEffect.vmf.\n"))
      << log.text();

  // The catalogue was made once: a later effect file is not seen.
  addEffect("LateEffect", "TimeKiller 1.0");
  EXPECT_EQ(call<int>("spawn", "late", 1), 0);
}

TEST_F(ParticleBuiltins, TheGameEffectsSpawnWithoutErrors) {
  qvtest::LogCapture log;
  EXPECT_EQ(call<int>("spawn", "Damage", 3), 1);
  EXPECT_EQ(call<int>("spawnAt", "explosion", 2.0f), 1);
  EXPECT_EQ(log.text(), "");
  const std::set<int> ids = systemIDs();
  // The two effects together make three systems. The Damage effect ran first, so the lowest ID is
  // taken as one of its systems and must be attached to object 3.
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(find(*ids.begin())->getGenerator()->getAttachedObject(), 3);
  for (int id : ids) EXPECT_TRUE(find(id)->isTemporary());
}

TEST_F(ParticleBuiltins, NoSpareMachineIsHandledLikeAFailedLoad) {
  // Every machine ID in use: borrow until no machine can be had.
  std::vector<std::unique_ptr<TempVm>> taken;
  // The loop ends with the first TempVm that got no machine, so the last element holds none and
  // the others keep theirs in use.
  do {
    taken.push_back(std::make_unique<TempVm>());
  } while (taken.back()->getVM() != nullptr);
  // Opened after the borrowing, so that it holds only what the spawn itself logs.
  qvtest::LogCapture log;
  // Called directly from C++, without the probe script in between. The result is kept in a
  // variable so that the machines can be given back before anything is checked.
  const bool spawned = SystemParticle::spawnEffect("damage", 1, math::Position(), 1.0f);
  taken.clear();
  // The name matched DamageEffect, so the answer is true although no machine could run it and no
  // system was made.
  EXPECT_TRUE(spawned);
  EXPECT_TRUE(log.contains("SystemParticle::spawnEffect(): Couldn't load vm Include/DamageEffect.vmf.\n"))
      << log.text();
  EXPECT_TRUE(systemIDs().empty());
}

}  // namespace
