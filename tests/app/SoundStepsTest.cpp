/*
 * Checks two steps of the program that deal with sound, using the OpenAL class on the library's
 * null driver. updateSoundListener carries the camera and the positions of objects over to the
 * sounds, and WinClose shuts sound down at the end. The first test works in this process and so
 * puts the camera and the sound interface back afterwards. The second ends the sound system for
 * good and runs each case in a child process.
 */
#include "app/FrameLoop.h"
#include "app/GameState.h"
#include "RecordingMusicPlayer.h"
#include "support/ChildProcess.h"
#include "sound/OpenAL.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"
#include "world/Visible.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Asks the sound library itself for a listener value. RTLD_NOLOAD gives a handle only if the
// library is already loaded, so this can't start a second one, and dlclose just gives that extra
// reference back. If the library or the function is not found, the values stay at -99 and the
// caller's comparison fails.
std::vector<float> listener(ALenum what, int count) {
  std::vector<float> values(static_cast<size_t>(count), -99.0f);
  void* library = dlopen(OpenAL::kLibraryName, RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return values;
  auto get = reinterpret_cast<LPALGETLISTENERFV>(dlsym(library, "alGetListenerfv"));
  if (get != nullptr) get(what, values.data());
  dlclose(library);
  return values;
}

}  // namespace

TEST(SoundSteps, EachFrameMovesObjectSoundsAndTheListenerToTheCamera) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  OpenAL sound;
  SoundInterface* saved = SoundInterface::replaceInstance(&sound);
  ASSERT_TRUE(sound.init(16, 22050));
  // Four silent samples at 22050 Hz.
  std::string beep("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\x08\0\0\0", 44);
  beep += std::string(8, '\0');
  ASSERT_TRUE(qvtest::writeFile(std::string(vesk_getprefsdir()) + "/frame-beep.wav", beep));
  const int id = sound.loadSound("frame-beep.wav");
  ASSERT_NE(id, 0);
  // The pool owns what it holds: DeleteObject below frees the object.
  Visible* object = new Visible;
  object->setPosition(math::Position(math::Point(1, 2, 3), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  const int objectID = RegisterVisible(object);
  ASSERT_TRUE(sound.attachSoundToObject(id, objectID));
  Camera* camera = &World::getInstance()->getCamera();
  const math::Position savedCamera = *camera;
  // Camera and object get different places and directions, so a mix-up of the two would show in
  // the checks below.
  camera->setPosition(math::Position(math::Point(5, 6, 7), math::Vector(0, 1, 0), math::Vector(0, 0, 1)));

  updateSoundListener();
  ASSERT_NE(sound.getProperties(id).getPosition(), nullptr);
  EXPECT_EQ(*sound.getProperties(id).getPosition(), math::Point(1, 2, 3));
  EXPECT_EQ(listener(AL_POSITION, 3), (std::vector<float>{5, 6, 7}));
  // OpenAL keeps the orientation as six numbers: the forward vector, then the up vector.
  EXPECT_EQ(listener(AL_ORIENTATION, 6), (std::vector<float>{0, 1, 0, 0, 0, 1}));

  // The object is gone: its sound went with it, and the frames say nothing.
  qvtest::LogCapture log("ew");
  ASSERT_TRUE(DeleteObject(objectID));
  updateSoundListener();
  updateSoundListener();
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
  EXPECT_EQ(sound.getProperties(id).getPosition(), nullptr);
  // Nothing is left to detach, because deleting the object already ended the attachment.
  EXPECT_FALSE(sound.detachSound(id));

  camera->setPosition(savedCamera);
  sound.shutdown();
  // sound is a local object, so the former interface has to be back before the test returns.
  SoundInterface::replaceInstance(saved);
}

TEST(SoundSteps, TheEndOfTheProgramShutsSoundDownEvenWithoutMusic) {
  for (float volume : {0.0f, 1.0f}) {
    // The child's exit status names the check that failed: 10 for the start of sound, 11 and 12
    // for the gain before and after closing, 13 for the music calls.
    const qvtest::ChildResult child = qvtest::runInChild([volume] {
      setenv("ALSOFT_DRIVERS", "null", 1);
      // The window's end needs SDL, not an X display.
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      OpenAL sound;
      SoundInterface::replaceInstance(&sound);
      RecordingMusicPlayer music;
      if (!sound.init(16, 22050)) return 10;
      GameState::setCDAudioVolume(volume);
      // A gain of 1 while the library is open gives meaning to the 0 after WinClose.
      if (OpenAL::getMasterGain() != 1.0f) return 11;
      WinClose();
      // The library is closed: nothing is current any more.
      if (OpenAL::getMasterGain() != 0.0f) return 12;
      // The music player closes only when there is music.
      const std::vector<std::string> expected = volume != 0.0f ? std::vector<std::string>{"shutdown"}
                                                               : std::vector<std::string>{};
      return music.calls == expected ? 0 : 13;
    });
    ASSERT_TRUE(child.exited) << child.err;
    EXPECT_EQ(child.status, 0) << "music volume " << volume << ": " << child.err;
  }
}
