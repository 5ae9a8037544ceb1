#ifndef QV_GRAPHICS_ANIMTEXTURE_H
#define QV_GRAPHICS_ANIMTEXTURE_H

// A texture of up to 30 equally sized frames, one picture file each, shown
// by clock time: ping-pong (0), loop (1) or once (2). Its file name is its
// last frame's name. A frame that cannot be read shows the missing-picture
// pattern, and the animation then runs at one frame per second.
#include "graphics/Texture.h"

#include <array>

class SlowableClock;

namespace graphics {

class AnimTexture : public Texture {
public:
  static constexpr int kMaxFrames = 30;
  enum PlayMode { kPingPong = 0, kLoop = 1, kOnce = 2 };

  AnimTexture(const std::vector<std::string>& frameNames, int framesPerSecond, int playMode);
  AnimTexture(const AnimTexture&) = default;
  // Deletes its own GL textures before taking the other's fields.
  AnimTexture& operator=(const AnimTexture& other);

  std::unique_ptr<Texture> clone() const override;
  void cache() override;
  void uncache() override;
  void readFile() override;
  void bind() override;

  void setPlayMode(int mode) { mPlayMode = mode; }
  int getPlayMode() const { return mPlayMode; }
  int getFramesPerSecond() const { return mFramesPerSecond; }
  // Frame 0 shows now.
  void restart();

  const std::vector<std::string>& getFrameNames() const { return fnames; }
  int getNumFrames() const { return mNumFrames; }
  int getGLName(int frame) const { return mGLNames[static_cast<size_t>(frame)]; }
  // The uploaded frame shown at this time since restart; always one of the
  // uploaded frames (0 with none).
  int frameAt(float elapsed) const;

  // The clock whose physics time picks the frame; null restores the
  // process clock. Not owned.
  static void setClock(SlowableClock* clock);

private:
  void deleteGLNames();
  static SlowableClock& clock();

  std::vector<std::string> fnames;
  std::array<int, kMaxFrames> mFrameBytes = {};
  std::array<int, kMaxFrames> mGLNames = {};
  int8_t mNumFrames = 0;
  float mStartTime = 0;
  int mFramesPerSecond;
  int mPlayMode;
};

}  // namespace graphics

#endif
