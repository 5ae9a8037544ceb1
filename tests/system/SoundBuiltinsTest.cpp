/*
 * Checks the sound built-ins alone, with a recording host in place of a sound back end. Script
 * calls arrive at FakeSoundHost, which stores what it is given, and the tests compare those
 * records with the script's answers and the log. This separates what the built-ins decide
 * themselves, such as refusing negative values and outside file names or mapping types, from what
 * the host does. The host installs itself while it lives, and one test removes it to see the
 * answers without any.
 */
#include "IceCall.h"
#include "ScriptFolder.h"
#include "SoundPrograms.h"

#include "support/LogCapture.h"
#include "system/SoundHost.h"
#include "system/SystemSound.h"
#include "vm/ICEfunc.h"
#include "vm/ICEsub.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The sound subsystem as the built-ins see it, recording what reaches it.
// Properties follow the back end's record: the volume is capped at 1.0,
// the panning clamped and taken by the 2D types 0 and 1 only.
class FakeSoundHost : public SoundHost {
public:
  struct Sound {
    std::string file;
    int type = 0;
    float volume = 1.0f;
    float panning = 0.0f;
    int frequency = 22050;
    bool hasPoint = false;
    math::Point point;
  };

  FakeSoundHost() : mPrevious(install(this)) {}
  ~FakeSoundHost() override { install(mPrevious); }

  // IDs start at 1 and are not reused after freeSound(), which leaves 0 free to mean that nothing
  // was loaded.
  int loadSound(const std::string& fileName) override {
    mSounds[++mLastID].file = fileName;
    return mLastID;
  }
  void freeSound(int soundID) override { mSounds.erase(soundID); }
  bool setType(int soundID, int type) override {
    // Indexing the map creates a record for an unknown ID, so the setters here succeed for any
    // number. Tests that expect an empty mSounds must not call them.
    mSounds[soundID].type = type;
    return true;
  }
  bool setVolume(int soundID, float volume) override {
    // Only the upper end is capped. A negative volume would be stored as it is, so a test can see
    // whether the built-in stopped it first.
    mSounds[soundID].volume = volume > 1.0f ? 1.0f : volume;
    return true;
  }
  bool setFrequency(int soundID, int frequency) override {
    mSounds[soundID].frequency = frequency;
    return true;
  }
  bool setPanning(int soundID, float panning) override {
    Sound& sound = mSounds[soundID];
    // The answer is true even when a 3D type ignores the value, so tests look at the stored
    // panning and not only at the result.
    if (sound.type <= 1) sound.panning = panning > 1.0f ? 1.0f : panning < -1.0f ? -1.0f : panning;
    return true;
  }
  // Uses count() and not indexing, so asking about an unknown sound does not create it.
  bool playSound(int soundID) override { return mSounds.count(soundID) != 0; }
  bool stopSound(int soundID) override { return mSounds.count(soundID) != 0; }
  bool stopSoundWhenDone(int) override { return true; }
  bool isSoundPlaying(int) override { return false; }
  void resetSoundSystem() override { ++mResets; }
  bool attachSoundToObject(int, int objectID) override { return objectID != 0; }
  bool attachSoundToPoint(int soundID, const math::Point& point) override {
    mSounds[soundID].hasPoint = true;
    mSounds[soundID].point = point;
    return true;
  }
  bool setSoundMapping(int, float, float, float) override { return true; }
  bool playQueuedSound(const std::string& fileName) override {
    mQueued.push_back(fileName);
    return true;
  }
  bool playQueuedSoundAtPoint(const std::string& fileName, const math::Point& point) override {
    mQueued.push_back(fileName);
    mQueuedPoint = point;
    return true;
  }
  void playTrack(int track, bool loop) override { mTracks.push_back({track, loop}); }

  std::map<int, Sound> mSounds;
  std::vector<std::string> mQueued;
  math::Point mQueuedPoint;
  std::vector<std::pair<int, bool>> mTracks;
  int mResets = 0;

private:
  int mLastID = 0;
  SoundHost* mPrevious;
};

class SoundBuiltins : public ::testing::Test {
protected:
  // Both programs are compiled before anything is loaded. An empty path means the compiler failed,
  // and the ASSERT stops the test there.
  void SetUp() override {
    const std::string scenario = folder.compile("Scenarios/SoundScenario.ice", qvtest::kSoundScenario);
    ASSERT_FALSE(folder.compile("Components/Physical/Beeper.ice", qvtest::kSoundComponent).empty());
    ASSERT_FALSE(scenario.empty());
    ASSERT_TRUE(vm->loadVMF(scenario, true, "ScenarioSystemObject"));
  }

  StackOps& ops() { return vm->getStackOps(); }

  template <class T, class... Args>
  T call(const std::string& method, Args... args) {
    return qvtest::callMain<T>(vm.get(), method, args...);
  }

  // Declared first, so the host is in place before the machine exists and is taken out only after
  // the machine and folder are gone.
  FakeSoundHost host;
  qvtest::ScriptFolder folder;
  qvtest::TestMachine vm;
};

}  // namespace

TEST_F(SoundBuiltins, ScenariosAndComponentsLoadThroughTheirOwnSystemObjects) {
  EXPECT_EQ(call<int>("load", "sounds/boom.wav"), 1);
  // Two system classes are offered in one space-separated string, and the component still has to
  // load its sound through the one that fits it.
  ASSERT_TRUE(vm->initWithAnySystemObject("Beeper", "LogicalComponentSystemObject PhysicalComponentSystemObject"));
  const VmData beeper = ops().pop();
  ICEfunc<int> load(vm.get(), &beeper);
  load.getStackOps().pushString("sounds/beep.wav");
  ASSERT_TRUE(load.call("load"));
  EXPECT_EQ(load.getResult(), 2);
  EXPECT_EQ(host.mSounds[2].file, "sounds/beep.wav");
  // Neither the creation of the component nor the calls may leave a value behind on the machine's
  // stack.
  EXPECT_TRUE(ops().isEmpty());
}

// A negative volume or frequency is refused by the built-in with a log line and never reaches the
// host. Large values are passed on: 2.5 arrives and is capped to 1.0 by the host, not by the
// built-in.
TEST_F(SoundBuiltins, PropertySettersCheckOnlyTheSigns) {
  const int id = call<int>("load", "sounds/boom.wav");
  EXPECT_TRUE(call<bool>("volume", id, 2.5f));
  EXPECT_EQ(host.mSounds[id].volume, 1.0f);
  {
    qvtest::LogCapture log;
    EXPECT_FALSE(call<bool>("volume", id, -0.1f));
    EXPECT_EQ(log.text(), "SystemSound::sys_setSoundVolume(): Must pass a non-negative number for volume.\n");
    EXPECT_FALSE(call<bool>("frequency", id, -1));
    EXPECT_TRUE(log.contains("SystemSound::sys_setSoundFrequency(): Must pass a non-negative frequency.\n"));
  }
  EXPECT_EQ(host.mSounds[id].volume, 1.0f);
  EXPECT_EQ(host.mSounds[id].frequency, 22050);
  EXPECT_TRUE(call<bool>("frequency", id, 44100));
  EXPECT_EQ(host.mSounds[id].frequency, 44100);

  // Script types 1 to 4 are the back end's 0 to 3; anything else plays once in 3D.
  const int types[][2] = {{1, 0}, {4, 3}, {7, 2}, {0, 2}, {-3, 2}};
  for (const auto& type : types) {
    // False is the answer here even when the type has been set, so the host's record carries the
    // real check.
    EXPECT_FALSE(call<bool>("kind", id, type[0]));
    EXPECT_EQ(host.mSounds[id].type, type[1]) << type[0];
  }
  EXPECT_TRUE(call<bool>("pan", id, 1.7f));  // type 2: left alone
  EXPECT_EQ(host.mSounds[id].panning, 0.0f);
  // The loop ended on type 2, which ignores panning. Script type 1 is the host's 0, a 2D type, so
  // the same 1.7 is now taken and clamped to 1.0.
  call<bool>("kind", id, 1);
  EXPECT_TRUE(call<bool>("pan", id, 1.7f));
  EXPECT_EQ(host.mSounds[id].panning, 1.0f);

  qvtest::LogCapture log;
  EXPECT_FALSE(call<bool>("priority", id, 5));
  EXPECT_EQ(log.text(), "SystemSound::sys_setSoundPriority(): Function is not implemented.\n");
}

TEST_F(SoundBuiltins, PlayingQueuedSoundsAndMusic) {
  const int id = call<int>("load", "sounds/boom.wav");
  EXPECT_TRUE(call<bool>("play", id));
  // No sound was loaded under this ID, and the host's false must come back to the script
  // unchanged.
  EXPECT_FALSE(call<bool>("play", id + 5));
  EXPECT_TRUE(call<bool>("queued", "sounds/click.wav"));
  EXPECT_TRUE(call<bool>("queuedAt", "sounds/thud.wav", 3.0f));
  EXPECT_EQ(host.mQueued, (std::vector<std::string>{"sounds/click.wav", "sounds/thud.wav"}));
  EXPECT_EQ(host.mQueuedPoint.x, 3.0f);
  EXPECT_EQ(host.mQueuedPoint.y, 2.0f);

  ICEsub tracks(vm.get(), nullptr);
  tracks.getStackOps().pushInt(4);
  ASSERT_TRUE(tracks.call("tracks"));
  ICEsub loops(vm.get(), nullptr);
  loops.getStackOps().pushInt(5);
  ASSERT_TRUE(loops.call("loops"));
  // The two subs differ only in the loop flag they pass on; the track number arrives as given.
  EXPECT_EQ(host.mTracks, (std::vector<std::pair<int, bool>>{{4, false}, {5, true}}));
  EXPECT_EQ(host.mResets, 1);
  EXPECT_TRUE(ops().isEmpty());
}

// Absolute names and names with a parent step are refused before the host is asked. In
// sounds/../../x.wav the first step returns to the game folder and the second leaves it; sounds/..
// is refused too, though it only leads back to the folder itself.
TEST_F(SoundBuiltins, FileNamesOutsideTheGameFolderAreRefused) {
  struct Case {
    const char* method;
    const char* name;
    const char* line;
  };
  const Case cases[] = {
      {"load", "../x.wav", "SystemSound::sys_loadSound(): file name ../x.wav is outside the game folder.\n"},
      {"load", "/etc/passwd", "SystemSound::sys_loadSound(): file name /etc/passwd is outside the game folder.\n"},
      {"queued", "sounds/../../x.wav",
       "SystemSound::sys_playQueuedSound(): file name sounds/../../x.wav is outside the game folder.\n"},
      {"queuedAt", "sounds/..",
       "SystemSound::sys_playQueuedSoundAtPoint(): file name sounds/.. is outside the game folder.\n"},
  };
  for (const Case& c : cases) {
    qvtest::LogCapture log;
    // load answers with an ID and the others with a boolean, so the result type has to be chosen
    // by method; queuedAt also takes a coordinate.
    if (std::string(c.method) == "load") {
      EXPECT_EQ(call<int>(c.method, c.name), 0);
    } else if (std::string(c.method) == "queued") {
      EXPECT_FALSE(call<bool>(c.method, c.name));
    } else {
      EXPECT_FALSE(call<bool>(c.method, c.name, 1.0f));
    }
    // Comparing the whole log also shows that a refusal writes exactly one line, naming the
    // built-in that was called.
    EXPECT_EQ(log.text(), c.line);
  }
  EXPECT_TRUE(host.mSounds.empty());
  EXPECT_TRUE(host.mQueued.empty());
  // Two dots at the start of a longer name are not a parent step, so this name is accepted.
  EXPECT_TRUE(SystemSound::isInsideGameFolder("sounds/..wav"));
}

// A null point is not answered with false by the built-in: it aborts the running program, and
// call() reports that to the caller. The sound must stay unattached and the stack must be empty
// again afterwards.
TEST_F(SoundBuiltins, ANullPointEndsTheRun) {
  const int id = call<int>("load", "sounds/boom.wav");
  qvtest::LogCapture log("e");
  ICEfunc<bool> attach(vm.get(), nullptr);
  attach.getStackOps().pushInt(id);
  EXPECT_FALSE(attach.call("attachNowhere"));
  EXPECT_TRUE(log.contains("'pointData.isObject()' thrown; VM aborted")) << log.text();
  EXPECT_FALSE(host.mSounds[id].hasPoint);
  EXPECT_TRUE(ops().isEmpty());
}

TEST_F(SoundBuiltins, WithoutASoundBackEndTheBuiltInsAnswerNeutrally) {
  // install() returns the host it displaces, here the fixture's, which is put back at the end of
  // the test.
  SoundHost* saved = SoundHost::install(nullptr);
  qvtest::LogCapture log;
  EXPECT_EQ(call<int>("load", "sounds/boom.wav"), 0);
  EXPECT_FALSE(call<bool>("play", 1));
  EXPECT_EQ(log.text(),
            "SystemSound::sys_loadSound(): no sound back end is installed.\n"
            "SystemSound::sys_playSound(): no sound back end is installed.\n");
  SoundHost::install(saved);
}

// Every built-in a scenario may call acts by now; the layout one answers
// false without a GUI, inside an expression, and the stack stays balanced.
TEST_F(SoundBuiltins, ALayoutBuiltInWithoutAGuiAnswersFalseAndKeepsTheStackBalanced) {
  qvtest::LogCapture log;
  // The log shows the built-in running twice within this one call. A result missing from the
  // stack, or one too many, would upset the surrounding expression, so getting exactly 0.5 shows
  // that each call left one value.
  EXPECT_EQ(call<float>("notBuilt"), 0.5f);
  EXPECT_EQ(log.text(),
            "SystemLayout::sys_setRootActiveState(): no GUI is installed.\n"
            "SystemLayout::sys_setRootActiveState(): no GUI is installed.\n");
}
