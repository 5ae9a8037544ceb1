#ifndef QV_GRAPHICS_CAMERARAILER_H
#define QV_GRAPHICS_CAMERARAILER_H

// Camera rails: recorded camera flights. A rail file holds one keyframe a
// line, "[time %f] [pos %f %f %f] [ori %f %f %f] [up %f %f %f]" (recording
// time, eye point, forward and up). The railer plays a rail by moving the
// world camera along two timed splines, one through the eye points and one
// through orientation quaternions, and records one by appending the world
// camera as a keyframe line to "<scenario>.rail" in the preferences
// directory. Time is the engine clock's graphics time.
//
// The current railer is one global instance; it is not a registered
// singleton, so the shell's shut-down closes its output file. Copies share
// the open output file, which stays open while any copy holds it.
#include "graphics/curves/CatmullRom.h"

#include <cstdio>
#include <memory>
#include <string>

class CameraRailer {
public:
  CameraRailer() = default;
  CameraRailer(const CameraRailer&) = default;
  CameraRailer& operator=(const CameraRailer&) = default;
  ~CameraRailer() = default;

  static CameraRailer* getInstance();
  // A copy of the railer becomes current.
  static void setInstance(const CameraRailer& railer);

  // Reads a rail (blanks in the name become underscores): from the
  // preferences directory, where recording writes, else as a game file.
  // True when the file was read to its end; decreasing times drop the rail.
  bool loadRail(const std::string& name);
  // Moves the world camera while the playback time lies on the rail.
  void update();
  // Playback time 0 is now.
  void restartPlayback();
  void setLooping(bool looping);
  // Stops playback (the looping flag stays).
  void clearRail();

  // Recording goes to name + ".rail" (blanks as underscores) from now on;
  // the recording clock starts.
  void setRailFile(const std::string& name);
  // Appends the world camera as a keyframe and flushes it; the first write
  // replaces the file. False, with the path and reason logged, when there
  // is no rail name yet or the file cannot be written.
  bool writeKeyframe();
  // Empties the output file while one is open; false when that failed.
  bool clearRailFile();
  // Closes the output file (shut-down).
  void closeRailFile() { mRailFile.reset(); }

  const std::string& getRailFileName() const { return mRailFileName; }
  // The output file's path below the preferences directory; empty for a
  // name that would leave it.
  std::string getRailPath() const;
  bool isRecording() const { return mRailFile != nullptr; }
  const CatmullRom& getPositionCurve() const { return mPositionCurve; }
  const CatmullRom& getOrientationCurve() const { return mOrientationCurve; }
  float getPlaybackTime() const;

private:
  float recordingTime() const;
  // Replaces the output file by the text through a temporary file, then
  // opens it for appending.
  bool startFile(const std::string& text);
  bool readRailText(const std::string& name, std::string& text) const;

  float mStartTime = 0;
  float mTimeOffset = 0;
  CatmullRom mPositionCurve;
  CatmullRom mOrientationCurve;
  std::string mRailFileName;
  std::shared_ptr<FILE> mRailFile;
};

// Keeps the rail commands in every program that links the engine.
void anchorCameraRailerCommands();

#endif
