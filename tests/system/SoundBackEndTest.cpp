/*
 * Drives the script sound built-ins through to the OpenAL back end and reads the outcome from that
 * back end's own sound records. A script call passes the host installed by SoundBindings and the
 * current SoundInterface instance before it reaches OpenAL. Both are process-wide, so the fixture
 * swaps them in and restores them in reverse order. Music requests and the silent back end are
 * checked by putting a replacement in place for one test.
 */
#include "IceCall.h"
#include "ScriptFolder.h"
#include "SoundPrograms.h"

#include "app/SoundBindings.h"
#include "sound/CDAudio.h"
#include "sound/NullSoundInterface.h"
#include "sound/OpenAL.h"
#include "sound/QueuedSoundList.h"
#include "sound/SoundInterface.h"
#include "support/LogCapture.h"
#include "support/SoundShell.h"
#include "support/TestHome.h"
#include "vm/ICEfunc.h"
#include "vm/ICEsub.h"
#include "vm/VirtualMachine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// The sound chain as start-up makes it, on OpenAL Soft's null driver.
class SoundBackEnd : public ::testing::Test {
protected:
  // The driver variable has to be set before backEnd.init() opens a device. The sounds folder is
  // linked into the test's folder, which is also the working directory, so that names such as
  // sounds/click.wav resolve there.
  void SetUp() override {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::symlink((qvtest::gameDir() + "/sounds").c_str(), (folder.path() + "/sounds").c_str());
    const std::string scenario = folder.compile("Scenarios/SoundScenario.ice", qvtest::kSoundScenario);
    ASSERT_FALSE(folder.compile("Components/Physical/Beeper.ice", qvtest::kSoundComponent).empty());
    ASSERT_FALSE(scenario.empty());
    ASSERT_TRUE(backEnd.init(16, 22050));
    mSavedBackEnd = SoundInterface::replaceInstance(&backEnd);
    // Read before SoundBindings::install(), which puts its own host in this place.
    mSavedHost = SoundHost::installed();
    SoundBindings::install();
    ASSERT_TRUE(vm->loadVMF(scenario, true, "ScenarioSystemObject"));
  }
  // Takes the chain apart from the script side down: host, interface, then the device, so that
  // neither still leads to a back end that has been shut down.
  void TearDown() override {
    SoundHost::install(mSavedHost);
    SoundInterface::replaceInstance(mSavedBackEnd);
    backEnd.shutdown();
  }

  template <class T, class... Args>
  T call(const std::string& method, Args... args) {
    return qvtest::callMain<T>(vm.get(), method, args...);
  }

  qvtest::ScriptFolder folder;
  OpenAL backEnd;
  qvtest::TestMachine vm;
  SoundInterface* mSavedBackEnd = nullptr;
  SoundHost* mSavedHost = nullptr;
};

}  // namespace

TEST_F(SoundBackEnd, ProgramsLoadPlayAndShapeRealSounds) {
  const int first = call<int>("load", "sounds/click.wav");
  EXPECT_EQ(first, 1);
  ASSERT_TRUE(vm->initWithAnySystemObject("Beeper", "PhysicalComponentSystemObject"));
  // The new component is left on the machine's stack. Popping it gives the object to call and
  // keeps the stack balanced.
  const VmData beeper = vm->getStackOps().pop();
  ICEfunc<int> load(vm.get(), &beeper);
  load.getStackOps().pushString("sounds/button.wav");
  ASSERT_TRUE(load.call("load"));
  // The scenario's sound took 1, so 2 shows that components draw from the same series of IDs.
  EXPECT_EQ(load.getResult(), 2);

  EXPECT_TRUE(call<bool>("volume", first, 2.5f));
  EXPECT_EQ(backEnd.getProperties(first).getVolume(), 1.0f);
  {
    qvtest::LogCapture log;
    EXPECT_FALSE(call<bool>("volume", first, -0.1f));
    EXPECT_EQ(log.text(), "SystemSound::sys_setSoundVolume(): Must pass a non-negative number for volume.\n");
  }
  EXPECT_EQ(backEnd.getProperties(first).getVolume(), 1.0f);

  // The script method answers false even though the type is stored, so the back end's record is
  // the thing to check. Script type 4 is stored as 3, 1 as 0, and an unknown 7 as 2.
  EXPECT_FALSE(call<bool>("kind", first, 4));
  EXPECT_EQ(backEnd.getProperties(first).getType(), 3u);
  EXPECT_FALSE(call<bool>("kind", first, 1));
  EXPECT_TRUE(call<bool>("pan", first, 1.7f));
  EXPECT_EQ(backEnd.getProperties(first).getPanning(), 1.0f);
  EXPECT_FALSE(call<bool>("kind", first, 7));
  EXPECT_EQ(backEnd.getProperties(first).getType(), 2u);
  EXPECT_TRUE(call<bool>("pan", first, -0.5f));  // a 3D sound keeps its panning
  // A copy, switched to a 2D type so that the stored panning can be read. It is still the 1.0
  // clamped from 1.7, so the -0.5 sent to the 3D sound was accepted but not applied.
  SoundProperties stored = backEnd.getProperties(first);
  stored.setType(0);
  EXPECT_EQ(stored.getPanning(), 1.0f);

  EXPECT_TRUE(call<bool>("attach", first));
  const SoundProperties attached = backEnd.getProperties(first);
  ASSERT_NE(attached.getPosition(), nullptr);
  EXPECT_EQ(attached.getPosition()->x, 5.0f);
  EXPECT_TRUE(call<bool>("play", first));
  qvtest::LogCapture log;
  EXPECT_FALSE(call<bool>("play", 99));
  EXPECT_TRUE(log.contains("OpenAL::playSound(99): Invalid sound ID, couldn't play sound.\n")) << log.text();
}

TEST_F(SoundBackEnd, QueuedSoundsPlayAtTheirPoint) {
  qvtest::SoundShell soundOn;
  EXPECT_TRUE(call<bool>("queuedAt", "sounds/hit.wav", 3.0f));
  const QueuedSound& group = QueuedSoundList::getInstance()->findOrAdd("sounds/hit.wav");
  ASSERT_FALSE(group.getEntries().empty());
  // A non-zero ID means the queue entry was really given a sound, so its properties can be looked
  // up in the back end.
  const int played = group.getEntries()[0]->getSoundID();
  ASSERT_NE(played, 0);
  const SoundProperties properties = backEnd.getProperties(played);
  const math::Point* where = properties.getPosition();
  ASSERT_NE(where, nullptr);
  EXPECT_EQ(where->x, 3.0f);
  EXPECT_EQ(where->y, 2.0f);
}

TEST_F(SoundBackEnd, TracksReachTheMusicPlayer) {
  // Stands in for the process's player and keeps the last request.
  struct LastTrack : CDAudio {
    // Installs itself and keeps the player it displaced; the destructor puts that one back even
    // when an ASSERT leaves the test early.
    LastTrack() : saved(CDAudio::replaceInstance(this)) {}
    ~LastTrack() override { CDAudio::replaceInstance(saved); }
    bool playTrack(int t, bool l) override {
      track = t;
      loop = l;
      return true;
    }
    CDAudio* saved;
    int track = 0;
    bool loop = false;
  } player;
  // Subs have no result, so call<T>() does not fit: the argument is pushed by hand before the
  // call.
  ICEsub play(vm.get(), nullptr);
  play.getStackOps().pushInt(3);
  ASSERT_TRUE(play.call("tracks"));
  EXPECT_EQ(player.track, 3);
  EXPECT_FALSE(player.loop);
  ICEsub loop(vm.get(), nullptr);
  loop.getStackOps().pushInt(4);
  ASSERT_TRUE(loop.call("loops"));
  EXPECT_EQ(player.track, 4);
  EXPECT_TRUE(player.loop);
}

TEST_F(SoundBackEnd, TheSilentBackEndAnswersAsItDoes) {
  NullSoundInterface silent;
  SoundInterface::replaceInstance(&silent);
  EXPECT_EQ(call<int>("load", "sounds/none.wav"), 1);
  EXPECT_TRUE(call<bool>("play", 1));
  // Must come before silent goes out of scope, or the process would hold a pointer to a destroyed
  // object until TearDown().
  SoundInterface::replaceInstance(&backEnd);
}
