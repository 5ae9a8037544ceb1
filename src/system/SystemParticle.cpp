/*
 * Carries out the particle calls that a program makes on its virtual machine. Each sys_ method
 * starts with enter(), pops its arguments first to last and works on a system that
 * ParticleSystemManager finds by its ID. The component setters pick a concrete class by the first
 * word of a description string, let a fresh object read the whole string and install it. The two
 * effect calls take another path: a file name is drawn from a catalogue built once, loaded into a
 * borrowed machine and run there with arguments pushed last to first.
 */
#include "system/SystemParticle.h"

#include "assets/AssetTree.h"
#include "graphics/OpenGLDrawer.h"
#include "graphics/particles/BoxGenerator.h"
#include "graphics/particles/DefaultForger.h"
#include "graphics/particles/DefaultMover.h"
#include "graphics/particles/DiscreteTimeForger.h"
#include "graphics/particles/FanGenerator.h"
#include "graphics/particles/FlashGenerator.h"
#include "graphics/particles/FloorKiller.h"
#include "graphics/particles/FountainGenerator.h"
#include "graphics/particles/GravityAirMover.h"
#include "graphics/particles/GravityMover.h"
#include "graphics/particles/JitterMover.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "graphics/particles/PulseFountainGenerator.h"
#include "graphics/particles/TimeForger.h"
#include "graphics/particles/TimeKiller.h"
#include "graphics/particles/ZRangeForger.h"
#include "system/StackOpsX.h"
#include "util/ErrorLog.h"
#include "util/Position.h"
#include "util/StringUtil.h"
#include "vm/ICEsub.h"
#include "vm/StackOps.h"
#include "vm/TempVm.h"
#include "vm/VirtualMachine.h"

#include <GL/gl.h>

#include <dirent.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace {

// The movers in sys_setMover are constructed with these three values before they read the
// description string.
constexpr float kDefaultGravity = -9.8f;
constexpr float kDefaultAirSpeed = 0.5f;
constexpr float kDefaultJitter = 0.1f;
// Used only for the mover of a newly created system, so such a system falls more gently than one
// given a GravityMover built on kDefaultGravity.
constexpr float kNewSystemGravity = -2.0f;
constexpr const char* kDefaultTexture = "textures/black.tga";
// Must stay in lower case: effectDirectoryFiles() compares it with lower-cased folder names, and
// also uses it as it stands when no folder matches.
constexpr const char* kEffectDirectory = "include";
// Must stay in lower case, because containsNeedle() lowers the file name but not the needle.
constexpr const char* kEffectWord = "effect";
constexpr const char* kEffectSystemObject = "GameSystemSystemObject";

// The discard has to come before the first pop, or each argument would be read from the wrong
// place on the stack. The built-ins go through here so that none can leave it out.
StackOpsX enter(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  return ops;
}

// The system of that ID, or null after the built-in's error line.
ParticleSystem* findSystem(int ps, const char* name) {
  // Callers must test the result for null and return. The name passed in is the built-in's own, so
  // that the error line shows which call had the bad ID.
  ParticleSystem* system = ParticleSystemManager::getInstance()->find(ps);
  if (system == nullptr) ErrorLog::printError("SystemParticle::%s(): Invalid particle system ID used.\n", name);
  return system;
}

// Gives the class name that leads a description string. Text that is empty or only blanks yields
// an empty word, which matches none of the class names the setters compare it with.
std::string firstWord(const std::string& text) {
  std::vector<std::string> words;
  tokenize(text, " \t\r\n", words);
  return words.empty() ? std::string() : words.front();
}

// Builds the component, lets it read the whole string and hands it over;
// the system keeps a clone.
template <class Component, class Install>
void installFrom(Component component, const std::string& text, Install install) {
  // The text still includes the leading class name here; firstWord() only looked at it and cut
  // nothing off. The component is a local copy that dies on return, which is why the system has to
  // keep a clone rather than a reference.
  component.buildFromString(text);
  install(component);
}

// The name test of the effect catalogue: the lower-cased name holds the
// needle (which is taken as it is).
bool containsNeedle(const std::string& name, const std::string& needle) {
  // Works on a copy, so the catalogue keeps the file's real spelling for loading. For example,
  // "include/FireEffect.vmf" with the needle "effect" is found at position 12.
  std::string lower = name;
  toLowerCase(lower);
  const size_t found = lower.find(needle);
  if (ErrorLog::isEnabled('y')) {
    // The "not found" value is the largest size_t, so it is turned into -1 to keep the log line
    // readable.
    const long position = found == std::string::npos ? -1L : static_cast<long>(found);
    ErrorLog::printString("DoesNotContainStringPredicate searching " + name + " for " + needle +
                          ", result=" + std::to_string(position) + "\n");
  }
  return found != std::string::npos;
}

// Borrows a spare machine, loads the effect and calls its method with the
// arguments the pusher leaves; false only when no file matched.
template <class Push>
bool runEffect(const std::string& fileSpec, const char* method, const char* loadError, Push pushArguments) {
  // The result tells whether a file matched, not whether the effect ran: a missing machine or a
  // failed load is logged and still returns true. The loadError text must hold exactly one %s,
  // which takes the file name.
  std::string file;
  if (!SystemParticle::resolveEffectFile(fileSpec, file)) return false;
  // Must outlive the ICEsub and its call, since both work on the machine borrowed here.
  TempVm temp;
  VirtualMachine* machine = temp.getVM();
  if (machine == nullptr || !machine->loadVMF(file, false, kEffectSystemObject)) {
    ErrorLog::printError(loadError, file.c_str());
    return true;
  }
  ICEsub sub(machine, nullptr);
  // The arguments have to be on the sub's stack before call() looks for them.
  pushArguments(sub.getStackOps());
  sub.call(method);
  return true;
}

}  // namespace

void SystemParticle::sys_createParticleSystem(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const math::Position source(0.0f, 0.0f, 5.0f, math::Vector(0.0f, 0.0f, 1.0f), math::Vector(1.0f, 0.0f, 0.0f));
  // The six values of the generator's string: rate 5, spread 0.2, the
  // direction and the size.
  const FountainGenerator generator(source, 0.2f, math::Vector(1.0f, 0.0f, 0.0f), 5.0f, 0.05f);
  // The components are temporaries that end with this statement, so the system cannot hold on to
  // references to them. The program gets back only the ID, which it passes to the other built-ins.
  const ParticleSystem* system = ParticleSystemManager::getInstance()->create(
      GravityMover(kNewSystemGravity), FloorKiller(0.0f), generator,
      OpenGLDrawer(kDefaultTexture, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), DefaultForger());
  ops.pushInt(system->getID());
}

// Hands the ID straight to the manager without findSystem(), so an unknown ID is answered through
// the pushed result and not by an error line from here.
void SystemParticle::sys_deleteParticleSystem(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int ps = ops.popInt();
  ops.pushBool(ParticleSystemManager::getInstance()->remove(ps));
}

void SystemParticle::sys_setGenerator(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int ps = ops.popInt();
  // Popped before the ID is checked, so that the early return for an unknown system leaves no
  // argument on the stack. The other setters keep the same order.
  const std::string text = ops.popString();
  const std::string word = firstWord(text);
  ParticleSystem* system = findSystem(ps, "sys_setGenerator");
  if (system == nullptr) return;
  // Takes the base class by reference, so one lambda serves every generator type that
  // installFrom() is instantiated with.
  auto install = [system](const ParticleGenerator& generator) { system->setGenerator(generator); };
  if (word == "FountainGenerator") {
    installFrom(FountainGenerator(), text, install);
  } else if (word == "PulseFountainGenerator") {
    installFrom(PulseFountainGenerator(), text, install);
  } else if (word == "FanGenerator") {
    installFrom(FanGenerator(), text, install);
  } else if (word == "BoxGenerator") {
    installFrom(BoxGenerator(), text, install);
  } else if (word == "FlashGenerator") {
    installFrom(FlashGenerator(), text, install);
  }
}

void SystemParticle::sys_setDrawer(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int ps = ops.popInt();
  const std::string text = ops.popString();
  const std::string word = firstWord(text);
  ParticleSystem* system = findSystem(ps, "sys_setDrawer");
  if (system == nullptr) return;
  if (word == "OpenGLDrawer") {
    // The one drawer class that can be chosen by string. Any other first word leaves the present
    // drawer in place and logs the whole text, not just the word.
    installFrom(OpenGLDrawer(), text, [system](const ParticleDrawer& drawer) { system->setDrawer(drawer); });
  } else {
    ErrorLog::printError("SystemParticle::sys_setDrawer(%s): Malformed drawer string found, ignoring.\n", text.c_str());
  }
}

void SystemParticle::sys_setMover(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int ps = ops.popInt();
  const std::string text = ops.popString();
  const std::string word = firstWord(text);
  ParticleSystem* system = findSystem(ps, "sys_setMover");
  if (system == nullptr) return;
  auto install = [system](const ParticleMover& mover) { system->setMover(mover); };
  if (word == "DefaultMover") {
    // Installed directly, without reading the string, so anything after the class name is ignored.
    // DefaultForger below is treated the same way.
    install(DefaultMover());
  } else if (word == "GravityMover") {
    installFrom(GravityMover(kDefaultGravity), text, install);
  } else if (word == "JitterMover") {
    installFrom(JitterMover(kDefaultJitter), text, install);
  } else if (word == "GravityAirMover") {
    installFrom(GravityAirMover(kDefaultGravity, kDefaultAirSpeed), text, install);
  } else {
    // An unknown word changes nothing: the system goes on with the mover it had.
    ErrorLog::printError("SystemParticle::sys_setMover(): Mover (%s) not recognized.\n", word.c_str());
  }
}

void SystemParticle::sys_setForger(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int ps = ops.popInt();
  const std::string text = ops.popString();
  const std::string word = firstWord(text);
  ParticleSystem* system = findSystem(ps, "sys_setForger");
  if (system == nullptr) return;
  auto install = [system](const ParticleForger& forger) { system->setForger(forger); };
  if (word == "DefaultForger") {
    install(DefaultForger());
  } else if (word == "TimeForger") {
    installFrom(TimeForger(), text, install);
  } else if (word == "ZRangeForger") {
    installFrom(ZRangeForger(), text, install);
  } else if (word == "DiscreteTimeForger") {
    installFrom(DiscreteTimeForger(), text, install);
  } else {
    ErrorLog::printError("SystemParticle::sys_setForger(): Forger (%s) not recognized.\n", word.c_str());
  }
}

void SystemParticle::sys_setKiller(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int ps = ops.popInt();
  const std::string text = ops.popString();
  const std::string word = firstWord(text);
  ParticleSystem* system = findSystem(ps, "sys_setKiller");
  if (system == nullptr) return;
  auto install = [system](const ParticleKiller& killer) { system->setKiller(killer); };
  if (word == "FloorKiller") {
    // The zero is only the starting value; buildFromString() then reads the text. The same holds
    // for TimeKiller.
    installFrom(FloorKiller(0.0f), text, install);
  } else if (word == "TimeKiller") {
    installFrom(TimeKiller(0.0f), text, install);
  } else {
    ErrorLog::printError("SystemParticle::sys_setKiller(): Killer (%s) not recognized.\n", word.c_str());
  }
}

void SystemParticle::sys_setMaxParticles(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int ps = ops.popInt();
  const int limit = ops.popInt();
  if (ParticleSystem* system = findSystem(ps, "sys_setMaxParticles")) system->setMaxParticles(limit);
}

void SystemParticle::sys_particlesSetTemporary(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int ps = ops.popInt();
  const bool temporary = ops.popBool();
  // Looks the system up itself instead of using findSystem(), because here an unknown ID is
  // reported only when log channel 'w' is enabled.
  ParticleSystem* system = ParticleSystemManager::getInstance()->find(ps);
  if (system == nullptr) {
    if (ErrorLog::isEnabled('w')) {
      ErrorLog::printString("SystemParticle::sys_particlesSetTemporary(): Invalid particle system ID used.");
    }
    return;
  }
  system->setTemporary(temporary);
}

void SystemParticle::sys_particlesSetLifetime(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int ps = ops.popInt();
  const float lifetime = ops.popFloat();
  if (ParticleSystem* system = findSystem(ps, "sys_particlesSetLifetime")) system->setLifetime(lifetime);
}

void SystemParticle::sys_particlesSetSourcePosition(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int ps = ops.popInt();
  const math::Position source = ops.popPosition();
  if (ParticleSystem* system = findSystem(ps, "sys_particlesSetSourcePosition")) system->setSourcePosition(source);
}

void SystemParticle::sys_particlesAttachToID(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int ps = ops.popInt();
  const int objectID = ops.popInt();
  // Object ID 0 means there is nothing to attach to. The test comes before the lookup, so in that
  // case a bad system ID is not reported either.
  if (objectID == 0) return;
  if (ParticleSystem* system = findSystem(ps, "sys_particlesAttachToID")) system->attachToObject(objectID);
}

void SystemParticle::sys_particlesAttachToIDWithOffset(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int ps = ops.popInt();
  const int objectID = ops.popInt();
  // Must be popped before the test for object 0, or that return would leave the offset on the
  // stack.
  const math::Position offset = ops.popPosition();
  if (objectID == 0) return;
  if (ParticleSystem* system = findSystem(ps, "sys_particlesAttachToIDWithOffset")) {
    system->attachToObjectWithOffset(objectID, offset);
  }
}

void SystemParticle::sys_particlesTurnOff(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  if (ParticleSystem* system = findSystem(ops.popInt(), "sys_particlesTurnOff")) system->turnOff();
}

void SystemParticle::sys_particlesTurnOn(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  if (ParticleSystem* system = findSystem(ops.popInt(), "sys_particlesTurnOn")) system->turnOn();
}

void SystemParticle::sys_spawnEffect(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string fileSpec = ops.popString();
  const int objectID = ops.popInt();
  const math::Position offset = ops.popPosition();
  const float lifetime = ops.popFloat();
  // Evaluated only after all four arguments are popped, so the result lands on a stack cleared of
  // them.
  ops.pushBool(spawnEffect(fileSpec, objectID, offset, lifetime));
}

void SystemParticle::sys_spawnEffectAtPosition(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string fileSpec = ops.popString();
  const math::Position position = ops.popPosition();
  const float lifetime = ops.popFloat();
  ops.pushBool(spawnEffectAtPosition(fileSpec, position, lifetime));
}

bool SystemParticle::spawnEffect(const std::string& fileSpec, int objectID, const math::Position& localOffset,
                                 float lifetime) {
  // The file pattern only selects the file and is not passed on. The effect's method receives
  // object ID, offset and lifetime, in that order.
  return runEffect(fileSpec, "spawnEffect", "SystemParticle::spawnEffect(): Couldn't load vm %s.\n",
                   [&](StackOps& stack) {
                     // The last argument first.
                     stack.pushFloat(lifetime);
                     StackOpsX(stack).pushPosition(localOffset);
                     // Pushed last and so popped first, just as the sys_ methods above pop their
                     // first argument first.
                     stack.pushInt(objectID);
                   });
}

bool SystemParticle::spawnEffectAtPosition(const std::string& fileSpec, const math::Position& worldPos,
                                           float lifetime) {
  // The method called is a different one from that of spawnEffect(), with two arguments: position,
  // then lifetime. A file must offer the method matching the way it is spawned.
  return runEffect(fileSpec, "spawnEffectAtPosition", "SystemParticle::spawnEffectAtPosition(): Couldn't load vm %s.\n",
                   [&](StackOps& stack) {
                     stack.pushFloat(lifetime);
                     StackOpsX(stack).pushPosition(worldPos);
                   });
}

bool SystemParticle::resolveEffectFile(const std::string& fileSpec, std::string& fileName) {
  std::string spec = fileSpec;
  toLowerCase(spec);
  // Pointers into the catalogue rather than copies. They stay valid because effectCatalogue()
  // returns a reference to a static vector that never changes.
  std::vector<const std::string*> matches;
  for (const std::string& name : effectCatalogue()) {
    std::string lower = name;
    toLowerCase(lower);
    // The spec may occur anywhere in the name, so "Fire" matches "include/FireEffect.vmf", and an
    // empty spec matches every entry.
    if (lower.find(spec) != std::string::npos) matches.push_back(&name);
  }
  // Also protects the remainder below from a division by zero. The caller's fileName is left
  // untouched.
  if (matches.empty()) return false;
  // With three matches and a random value of 7, 7 % 3 = 1 picks the second.
  fileName = *matches[static_cast<size_t>(std::rand()) % matches.size()];
  return true;
}

const std::vector<std::string>& SystemParticle::effectCatalogue() {
  // The folder is searched on the first call only. Effect files added while the program runs are
  // not seen until it is restarted.
  static const std::vector<std::string> catalogue = [] {
    std::vector<std::string> effects;
    for (const std::string& file : effectDirectoryFiles()) {
      if (containsNeedle(file, kEffectWord)) effects.push_back(file);
    }
    return effects;
  }();
  return catalogue;
}

std::vector<std::string> SystemParticle::effectDirectoryFiles() {
  // The folder's own name may be in any case of letters ("Include").
  const std::string base = AssetTree::getInstance()->getProgramDirectory();
  // On a file system that tells letter case apart, "include" and "Include" can both exist, so all
  // spellings found are collected and searched.
  std::vector<std::string> directories;
  // The deleter runs only for a non-null pointer, so a folder that fails to open is simply
  // skipped.
  if (std::unique_ptr<DIR, int (*)(DIR*)> dir{::opendir(base.c_str()), ::closedir}) {
    while (const dirent* entry = ::readdir(dir.get())) {
      std::string lower = entry->d_name;
      toLowerCase(lower);
      if (lower == kEffectDirectory) directories.push_back(entry->d_name);
    }
  }
  // Reached when the program directory cannot be opened or has no such folder. The plain name is
  // still tried, since the asset tree may know it.
  if (directories.empty()) directories.push_back(kEffectDirectory);
  std::set<std::string> files;
  for (const std::string& directory : directories) {
    std::set<std::string> found;
    // The asset tree is asked first; the disk is read directly only when the tree does not know
    // the folder.
    if (AssetTree::getInstance()->findDirectory(directory)) {
      AssetTree::getInstance()->findMatchingFiles(directory, "vmf", found);
    } else if (std::unique_ptr<DIR, int (*)(DIR*)> dir{::opendir((base + "/" + directory).c_str()), ::closedir}) {
      while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        // The length test keeps the subtraction from wrapping below zero and rejects a file named
        // just ".vmf". The ending must be in lower case. The folder is put in front, giving names
        // such as "include/FireEffect.vmf".
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".vmf") == 0) found.insert(directory + "/" + name);
      }
    }
    files.insert(found.begin(), found.end());
  }
  // Going through a set leaves each name once and in sorted order, whatever order the directory
  // was read in.
  return std::vector<std::string>(files.begin(), files.end());
}
