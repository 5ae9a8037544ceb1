/*
 * Tests the sound back end on the null driver: opening the library, loading and sharing buffers,
 * attaching sounds to points and objects, and resetting. Tone files are written to the preferences
 * or data directory, loaded by name through an OpenALScope, and then driven by the sound ID that
 * loading returned. Failures are checked by return value and by the exact log text, so a
 * LogCapture is opened just before the calls whose messages matter. Tests that need to see init
 * fail, or not happen at all, build the scope with false and so without an initialised back end.
 */
#include "SoundTestSupport.h"

#include "sound/WorldSoundFunctor.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"
#include "world/ObjectPool.h"
#include "world/Vehicle.h"
#include "world/Visible.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

using soundtest::OpenALScope;

namespace {

class OpenALNull : public testing::Test {
protected:
  // Runs before the test body, so the driver is chosen before a scope opens the device.
  void SetUp() override { soundtest::useNullDriver(); }

  // A short tone file in the preferences directory; answers its name.
  std::string prefsTone(const std::string& name, double seconds = 0.05) {
    soundtest::writeTone(std::string(vesk_getprefsdir()) + "/" + name, seconds);
    return name;
  }
};

}  // namespace

TEST_F(OpenALNull, InitOpensTheDeviceAtTheAskedRate) {
  OpenALScope sound;
  // The functions are looked up by name in the sound library, so the test asks OpenAL itself which
  // context is current and at what rate it runs.
  auto getCurrent = reinterpret_cast<LPALCGETCURRENTCONTEXT>(soundtest::librarySymbol("alcGetCurrentContext"));
  auto getDevice = reinterpret_cast<LPALCGETCONTEXTSDEVICE>(soundtest::librarySymbol("alcGetContextsDevice"));
  auto getInteger = reinterpret_cast<LPALCGETINTEGERV>(soundtest::librarySymbol("alcGetIntegerv"));
  ASSERT_TRUE(getCurrent && getDevice && getInteger);
  ALCcontext* context = getCurrent();
  ASSERT_NE(context, nullptr);
  ALCint frequency = 0;
  getInteger(getDevice(context), ALC_FREQUENCY, 1, &frequency);
  EXPECT_EQ(frequency, 22050);
  // A second init starts afresh; after shutdown nothing is current.
  EXPECT_TRUE(sound->init(16, 22050));
  sound->shutdown();
  // With the back end shut down the master gain reads 0 and music cannot start.
  EXPECT_EQ(OpenAL::getMasterGain(), 0.0f);
  EXPECT_FALSE(OpenAL::startMusic("music/none.mp3", false));
}

TEST_F(OpenALNull, LibraryThatCannotBeUsedIsReported) {
  // Two ways to fail: the first library cannot be opened at all, while libm opens but has no
  // OpenAL functions, so the message names the missing symbol instead.
  const struct {
    const char* library;
    const char* line;
  } cases[] = {
      {"libno-such-sound-library.so.1", "OpenAL::init(): Unable to load OpenAL (libno-such-sound-library.so.1)\n"},
      {"libm.so.6", "OpenAL::init(): Unable to load OpenAL (Couldn't find symbol alcCreateContext in libm.so.6)\n"},
  };
  for (const auto& c : cases) {
    // The setter returns the name it replaces. It is put back after the inner block, once the
    // scope that used the wrong library is gone.
    const std::string saved = OpenAL::setLibraryName(c.library);
    {
      qvtest::LogCapture log("e");
      OpenALScope sound(false);
      EXPECT_FALSE(sound->init(16, 22050));
      EXPECT_EQ(log.text(), c.line);
      // From here on silence is expected: after a failed init, loading and playing fail without a
      // message, unlike a bad ID on a working back end.
      log.clear();
      EXPECT_EQ(sound->loadSound(prefsTone("quiet.wav").c_str()), 0);
      EXPECT_FALSE(sound->playSound(1));
      EXPECT_EQ(log.text(), "");
    }
    OpenAL::setLibraryName(saved);
  }
  // Setting the default name also returns the name in force, which shows that the loop restored
  // it.
  EXPECT_EQ(OpenAL::setLibraryName(OpenAL::kLibraryName), "libopenal.so.1");
}

TEST_F(OpenALNull, TheDataDirectorysLibraryComesFirst) {
  // A library under the data directory's "lib" folder that is not the sound
  // library: the back end takes it, and says so.
  Dl_info info;
  // Finds the path of the loaded library that holds cosf, wherever the system keeps it, to serve
  // as a real library without OpenAL functions.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&cosf), &info), 0);
  const std::string data = qvtest::makeTempDir("qvdata");
  ASSERT_EQ(mkdir((data + "/lib").c_str(), 0700), 0);
  ASSERT_EQ(symlink(info.dli_fname, (data + "/lib/libopenal.so.1").c_str()), 0);
  soundtest::setDataDirectory(data);
  qvtest::LogCapture log("e");
  OpenALScope sound(false);
  EXPECT_FALSE(sound->init(16, 22050));
  // The full path in the message shows that the link under the data directory was opened, not the
  // system's library of the same name.
  EXPECT_EQ(log.text(), "OpenAL::init(): Unable to load OpenAL (Couldn't find symbol alcCreateContext in " + data +
                            "/lib/libopenal.so.1)\n");
}

TEST_F(OpenALNull, LoadBeforeInitAnswersZeroSilently) {
  qvtest::LogCapture log("e");
  OpenALScope sound(false);
  // The tone file exists, so the zero comes from the missing init and not from a missing file.
  EXPECT_EQ(sound->loadSound(prefsTone("early.wav").c_str()), 0);
  EXPECT_EQ(log.text(), "");
}

TEST_F(OpenALNull, OneFileOneBufferWhateverTheCase) {
  OpenALScope sound;
  prefsTone("sounds/click.wav");
  const int first = sound->loadSound("Sounds/Click.WAV");
  // The file was written in lower case, so finding it under this spelling shows that names are
  // lower-cased before the lookup. The first ID is 1, as 0 means failure.
  ASSERT_EQ(first, 1);
  // The second load takes the buffer already made: the file is not read again.
  ASSERT_EQ(std::remove((std::string(vesk_getprefsdir()) + "/sounds/click.wav").c_str()), 0);
  const int second = sound->loadSound("sounds/click.wav");
  // Sharing a buffer does not share the ID: each load gets its own, and the buffer counts two
  // users.
  EXPECT_EQ(second, 2);
  EXPECT_EQ(sound->getBufferUsers("sounds/click.wav"), 2);
  EXPECT_TRUE(sound->freeSound(first));
  EXPECT_EQ(sound->getBufferUsers("sounds/click.wav"), 1);
  // Freeing the first sound must leave the buffer intact for the second.
  EXPECT_TRUE(sound->playSound(second));
  EXPECT_TRUE(sound->freeSound(second));
  EXPECT_EQ(sound->getBufferUsers("sounds/click.wav"), 0);
  // With the buffer gone, the file is needed again.
  qvtest::LogCapture log("e");
  EXPECT_EQ(sound->loadSound("sounds/click.wav"), 0);
  EXPECT_EQ(log.text(), "OpenAL::loadSound(sounds/click.wav): Couldn't stat file\n");
}

TEST_F(OpenALNull, PreferencesDirectoryWinsOverTheDataDirectory) {
  const std::string data = qvtest::makeTempDir("qvdata");
  soundtest::setDataDirectory(data);
  // This copy would fail to load, so the load of both.wav below succeeds only if the preferences
  // directory is searched first.
  ASSERT_TRUE(qvtest::writeFile(data + "/both.wav", "not a sound file"));
  soundtest::writeTone(data + "/dataonly.wav", 0.05);
  prefsTone("both.wav");
  OpenALScope sound;
  qvtest::LogCapture log("e");
  EXPECT_NE(sound->loadSound("both.wav"), 0);
  // Not in the preferences directory, so the search falls back to the data directory, again with
  // the name lower-cased.
  EXPECT_NE(sound->loadSound("DataOnly.wav"), 0);
  EXPECT_EQ(log.text(), "");
}

TEST_F(OpenALNull, InvalidSoundIDsAreOrdinaryFailures) {
  OpenALScope sound;
  qvtest::LogCapture log("e");
  EXPECT_FALSE(sound->playSound(0));
  // The expected text below shows this failure under the name stopSound.
  EXPECT_FALSE(sound->freeSound(7));
  EXPECT_FALSE(sound->stopSoundWhenDone(7));
  EXPECT_FALSE(sound->isSoundPlaying(7));
  EXPECT_FALSE(sound->attachSoundToObject(7, 3));
  EXPECT_FALSE(sound->updatePlayingChannelWithProperties(7));
  EXPECT_EQ(log.text(),
            "OpenAL::playSound(0): Invalid sound ID, couldn't play sound.\n"
            "OpenAL::stopSound(7): Invalid sound ID, couldn't stop sound.\n"
            "OpenAL::stopSoundWhenDone(7): Invalid sound ID, couldn't stop sound.\n"
            "OpenAL::isSoundPlaying(7): Invalid sound ID, couldn't query sound.\n"
            "OpenAL::attachSoundToObject(7, 3): Invalid sound ID, couldn't attach sound.\n"
            "OpenAL::updatePlayingChannelWithProperties(7): Invalid sound ID, couldn't update properties.\n");
  log.clear();
  // Unlike the calls above, attaching to a point and detaching fail without a message.
  EXPECT_FALSE(sound->attachSoundToPoint(7, math::Point(1, 2, 3)));
  EXPECT_FALSE(sound->detachSound(7));
  EXPECT_EQ(log.text(), "");
}

TEST_F(OpenALNull, MissingFilesAreReportedWithTheNameAsGiven) {
  OpenALScope sound;
  qvtest::LogCapture log("e");
  EXPECT_EQ(sound->loadSound("Sounds/Nowhere.WAV"), 0);
  // Longer than the 4096 bytes Linux allows for a path, so it must fail as an ordinary missing
  // sound would. Only the start of its message is compared.
  EXPECT_EQ(sound->loadSound(std::string(5000, 'a').c_str()), 0);
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0], "OpenAL::loadSound(Sounds/Nowhere.WAV): Couldn't stat file");
  EXPECT_EQ(log.lines()[1].rfind("OpenAL::loadSound(aaaa", 0), 0u);
}

TEST_F(OpenALNull, AttachingMakesASoundThreeDimensional) {
  OpenALScope sound;
  const int a = sound->loadSound(prefsTone("a.wav").c_str());
  const int b = sound->loadSound("a.wav");
  // Both sounds share one file but keep separate properties: a is made a 2D loop and b a 3D loop.
  SoundProperties p = sound->getProperties(a);
  p.setType(LOOP_2D);
  sound->setProperties(a, p);
  p.setType(LOOP_3D);
  sound->setProperties(b, p);
  EXPECT_TRUE(sound->attachSoundToObject(a, 5));
  EXPECT_TRUE(sound->attachSoundToObject(b, 5));
  // Attaching turns the 2D loop into PLAY_3D, which drops the looping, while a type that is
  // already 3D stays as it was.
  EXPECT_EQ(sound->getProperties(a).getType(), uint32_t{PLAY_3D});
  EXPECT_EQ(sound->getProperties(b).getType(), uint32_t{LOOP_3D});
  EXPECT_TRUE(sound->detachSound(a));
  // The second detach fails because the first left nothing attached.
  EXPECT_FALSE(sound->detachSound(a));
  EXPECT_TRUE(sound->attachSoundToPoint(a, math::Point(4, 5, 6)));
  ASSERT_NE(sound->getProperties(a).getPosition(), nullptr);
  EXPECT_EQ(*sound->getProperties(a).getPosition(), math::Point(4, 5, 6));
}

TEST_F(OpenALNull, ADeletedVehiclesLoopingSoundStopsWithItAndNothingIsLogged) {
  OpenALScope sound;
  // The pool owns what it holds: DeleteObject below frees the vehicle.
  Vehicle* vehicle = new Vehicle;
  vehicle->setPosition(math::Position(math::Point(3, 4, 5), math::Vector::FORWARD, math::Vector::UP));
  const int objectID = RegisterVisible(vehicle);
  ASSERT_TRUE(RegisterMoving(objectID));
  const int id = sound->loadSound(prefsTone("hum.wav", 0.1).c_str());
  SoundProperties p = sound->getProperties(id);
  p.setType(LOOP_3D);
  sound->setProperties(id, p);
  // The type was set to LOOP_3D before this, since attaching a 2D loop would end its looping.
  ASSERT_TRUE(sound->attachSoundToObject(id, objectID));
  ASSERT_TRUE(sound->playSound(id));
  WorldSoundFunctor world;
  qvtest::LogCapture log("ewi");
  // Updates the attached sound's position from the world, here to the vehicle's (3, 4, 5).
  EXPECT_TRUE(sound->setPositionFunctor(world));
  ASSERT_NE(sound->getProperties(id).getPosition(), nullptr);
  EXPECT_EQ(*sound->getProperties(id).getPosition(), math::Point(3, 4, 5));
  // The wait of 0.3 seconds is three times the tone's length, so a sound that did not loop would
  // have fallen silent.
  EXPECT_FALSE(soundtest::waitUntilSilent(sound.backEnd(), id, 0.3)) << "the loop plays on";

  ASSERT_TRUE(DeleteObject(objectID));
  // Checked before the functor runs again, so the stop must come from deleting the object and not
  // from the next position update.
  EXPECT_FALSE(sound->isSoundPlaying(id)) << "stopped with its vehicle";
  EXPECT_EQ(sound->getProperties(id).getPosition(), nullptr);
  // Later frames must not look for the deleted object, which would log a warning.
  for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(sound->setPositionFunctor(world));
  EXPECT_EQ(log.text(), "");
  EXPECT_FALSE(sound->isSoundPlaying(id));
  // Deleting the vehicle has already detached the sound.
  EXPECT_FALSE(sound->detachSound(id));
}

TEST_F(OpenALNull, ASoundFollowingAnObjectThatNeverWasStopsWithOneWarning) {
  OpenALScope sound;
  // Two seconds long, so that the silence found below is not simply the tone reaching its end.
  const int id = sound->loadSound(prefsTone("hum.wav", 2.0).c_str());
  ASSERT_TRUE(sound->attachSoundToObject(id, 4321));
  ASSERT_TRUE(sound->playSound(id));
  WorldSoundFunctor world;
  qvtest::LogCapture log("ew");
  EXPECT_TRUE(sound->setPositionFunctor(world));
  // The first update stops the sound and drops its position; the second must not ask for the
  // object again, which would add a second warning.
  EXPECT_TRUE(sound->setPositionFunctor(world));
  EXPECT_EQ(log.text(), "Warn: WorldSoundFunctor::getObjectPosition(): Couldn't get visible from object id (4321)\n");
  EXPECT_FALSE(sound->isSoundPlaying(id));
  EXPECT_EQ(sound->getProperties(id).getPosition(), nullptr);
}

TEST_F(OpenALNull, StopWhenDoneLetsALoopFinishItsPass) {
  OpenALScope sound;
  const int id = sound->loadSound(prefsTone("loop.wav", 0.1).c_str());
  SoundProperties p = sound->getProperties(id);
  p.setType(LOOP_2D);
  sound->setProperties(id, p);
  ASSERT_TRUE(sound->playSound(id));
  EXPECT_FALSE(soundtest::waitUntilSilent(sound.backEnd(), id, 0.3));  // still looping
  EXPECT_TRUE(sound->stopSoundWhenDone(id));
  // The 0.1 second pass ends well within the two seconds allowed, provided the loop is no longer
  // repeating.
  EXPECT_TRUE(soundtest::waitUntilSilent(sound.backEnd(), id, 2.0));
}

TEST_F(OpenALNull, ResetFreesEverySoundAndFacesTheListenerAlongX) {
  OpenALScope sound;
  const int id = sound->loadSound(prefsTone("r.wav").c_str());
  // Away from the origin and turned, so that the values read back below can only come from the
  // reset.
  math::Position elsewhere(math::Point(10, 20, 30), math::Vector(0, 1, 0), math::Vector(1, 0, 0));
  sound->updateListener(elsewhere);
  sound->resetSoundSystem();
  EXPECT_EQ(sound->getBufferUsers("r.wav"), 0);
  qvtest::LogCapture log("e");
  EXPECT_FALSE(sound->playSound(id));
  EXPECT_EQ(log.lines().size(), 1u);
  auto getListener = reinterpret_cast<LPALGETLISTENERFV>(soundtest::librarySymbol("alGetListenerfv"));
  ASSERT_NE(getListener, nullptr);
  // Starts at ones so that the expected zeros must have been written by the library.
  ALfloat position[3] = {1, 1, 1};
  ALfloat orientation[6] = {};
  getListener(AL_POSITION, position);
  getListener(AL_ORIENTATION, orientation);
  EXPECT_EQ(std::vector<float>(position, position + 3), (std::vector<float>{0, 0, 0}));
  // OpenAL gives the forward vector first and then the up vector: facing +X with +Z up.
  EXPECT_EQ(std::vector<float>(orientation, orientation + 6), (std::vector<float>{1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(OpenAL::getMusicGain(), 1.0f);
  OpenAL::setMusicGain(0.2f);
  // With no music loaded, setting the gain has no effect and it still reads 1.
  EXPECT_EQ(OpenAL::getMusicGain(), 1.0f);
}

TEST_F(OpenALNull, NoSoundIDWithoutASource) {
  OpenALScope sound;
  const std::string name = prefsTone("many.wav");
  std::vector<int> ids;
  qvtest::LogCapture log("e");
  // The limit only bounds the loop. The sources are expected to run out earlier, and the loop
  // stops at the first failure, so a single message is logged.
  for (int i = 0; i < 400; ++i) {
    const int id = sound->loadSound(name.c_str());
    if (id == 0) break;
    ids.push_back(id);
  }
  ASSERT_LT(ids.size(), 400u);
  EXPECT_EQ(log.text(), "OpenAL::loadSound(many.wav): Couldn't create a source\n");
  // The failed load must not count as a user of the buffer: with n IDs handed out the count is n,
  // not n + 1.
  EXPECT_EQ(sound->getBufferUsers("many.wav"), static_cast<int>(ids.size()));
  for (int id : ids) EXPECT_TRUE(sound->playSound(id) && sound->freeSound(id));
  EXPECT_EQ(sound->getBufferUsers("many.wav"), 0);
  // Freeing the sounds gives their sources back, so loading works again.
  EXPECT_NE(sound->loadSound(name.c_str()), 0);
}
