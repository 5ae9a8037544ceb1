// Compiled alone: its kSource has the name of another file's constant here.
#include "graphics/KeyframeHelper.h"

#include "util/ErrorLog.h"
#include "util/GameFileReader.h"
#include "util/Position.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <istream>

namespace graphics {

namespace {

const char* const kSource = "KeyframeHelper";
// The first distance on either side when the keys around a frame are sought.
constexpr float kFarFrame = 10000000.0f;
// Limits of an animation list line: the longest word (name or target) and
// the longest line.
constexpr size_t kLongestWord = 99;
constexpr size_t kLongestLine = 199;

// Turns the helper's address into a number that tells helpers apart in the log. Where long is
// narrower than a pointer, only the low part is kept.
long helperNumber(const KeyframeHelper* helper) { return static_cast<long>(reinterpret_cast<intptr_t>(helper)); }

// One animation list line read by the rule " %s startFrame = %d endFrame =
// %d target = %s": a blank stands for any run of blanks (also none), words
// end at a blank. Counts the fields read before the first mismatch; a word
// too long or a number outside a 32-bit integer fails the line (-1).
class AnimLineParser {
public:
  // Keeps a reference, not a copy: the line must outlive the parser. The read position and the
  // failure mark are not rewound either, so one parser serves one parse call.
  explicit AnimLineParser(const std::string& line) : mLine(line) {}

  // "walk startFrame = 10 endFrame = 40 target = door" gives 4, and the same line ending after 40
  // gives 3 with target untouched. Fields read before a mismatch stay written in the arguments, so
  // the caller must go by the result.
  int parse(std::string& name, int& start, int& end, std::string& target) {
    if (!word(name)) return mFailed ? -1 : 0;
    if (!literal("startFrame") || !literal("=") || !number(start)) return mFailed ? -1 : 1;
    if (!literal("endFrame") || !literal("=") || !number(end)) return mFailed ? -1 : 2;
    if (!literal("target") || !literal("=") || !word(target)) return mFailed ? -1 : 3;
    return 4;
  }

private:
  void blanks() {
    while (mAt < mLine.size() && std::isspace(static_cast<unsigned char>(mLine[mAt]))) ++mAt;
  }
  bool word(std::string& out) {
    blanks();
    const size_t begin = mAt;
    while (mAt < mLine.size() && !std::isspace(static_cast<unsigned char>(mLine[mAt]))) ++mAt;
    if (mAt == begin) return false;
    // A word of 99 characters passes and one of 100 fails the whole line, which parse reports as
    // -1 instead of a field count.
    if (mAt - begin > kLongestWord) {
      mFailed = true;
      return false;
    }
    out = mLine.substr(begin, mAt - begin);
    return true;
  }
  bool literal(const char* text) {
    blanks();
    for (const char* c = text; *c != '\0'; ++c, ++mAt) {
      if (mAt >= mLine.size() || mLine[mAt] != *c) return false;
    }
    return true;
  }
  // Works on a local position and moves mAt only on success, so a sign without digits is a plain
  // mismatch that leaves the text unread.
  bool number(int& out) {
    blanks();
    size_t at = mAt;
    bool negative = false;
    if (at < mLine.size() && (mLine[at] == '+' || mLine[at] == '-')) negative = mLine[at++] == '-';
    const size_t digits = at;
    int64_t value = 0;
    while (at < mLine.size() && std::isdigit(static_cast<unsigned char>(mLine[at]))) {
      value = value * 10 + (mLine[at++] - '0');
      // Stops at the first digit that passes 2147483648, long before the 64-bit value could
      // overflow. The extra 1 lets -2147483648 through here; the same digits without a minus are
      // turned down by the range test after the sign is applied.
      if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
        mFailed = true;
        return false;
      }
    }
    if (at == digits) return false;
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
      mFailed = true;
      return false;
    }
    out = static_cast<int>(value);
    mAt = at;
    return true;
  }

  const std::string& mLine;
  size_t mAt = 0;
  bool mFailed = false;
};

// a x t + b x (1 - t) per component.
math::Vector blend(const math::Vector& a, const math::Vector& b, float t) {
  return math::Vector(a.x * t + b.x * (1.0f - t), a.y * t + b.y * (1.0f - t), a.z * t + b.z * (1.0f - t));
}

// The cast drops the fraction: 255 and 0 at t = 0.5 give 127.5, stored as 127. With t from 0 to 1
// the result lies between the two inputs, which the narrowing to a byte depends on.
uint8_t blendByte(uint8_t a, uint8_t b, float t) {
  return static_cast<uint8_t>(static_cast<int>(static_cast<float>(a) * t + static_cast<float>(b) * (1.0f - t)));
}

Color blend(const Color& a, const Color& b, float t) {
  return Color(blendByte(a.getRed(), b.getRed(), t), blendByte(a.getGreen(), b.getGreen(), t),
               blendByte(a.getBlue(), b.getBlue(), t), blendByte(a.getAlpha(), b.getAlpha(), t));
}

// The order must match the wanted array in fillChannels, which is indexed by these values and
// looped over from kRotation to kColor.
enum Channel { kRotation, kPosition, kScale, kColor };

bool has(const Keyframe& key, Channel channel) {
  switch (channel) {
    case kRotation:
      return key.hasRotation();
    case kPosition:
      return key.hasPosition();
    case kScale:
      return key.hasScale();
    case kColor:
      return key.hasColor();
  }
  return false;
}

// Gives the key the channel's value between prev and next (t the weight of
// prev), or prev's own without a next.
void fill(Keyframe& key, Channel channel, const Keyframe& prev, const Keyframe* next, float t) {
  if (next == nullptr) {
    next = &prev;
    t = 1.0f;
  }
  switch (channel) {
    case kRotation:
      key.setRotation(math::Quaternion::slerp(prev.getRotation(), next->getRotation(), t));
      break;
    case kPosition:
      key.setPosition(blend(prev.getPosition(), next->getPosition(), t));
      break;
    case kScale:
      key.setScale(blend(prev.getScale(), next->getScale(), t));
      break;
    case kColor:
      key.setColor(blend(prev.getColor(), next->getColor(), t));
      break;
  }
}

}  // namespace

KeyframeHelper::KeyframeHelper(const KeyframeHelper& other) { copyFrom(other); }

KeyframeHelper& KeyframeHelper::operator=(const KeyframeHelper& other) {
  // copyFrom clears the target's keys before it reads the source, so copying a helper onto itself
  // would lose them all.
  if (this != &other) copyFrom(other);
  return *this;
}

KeyframeHelper::~KeyframeHelper() { ErrorLog::printInfo("KeyframeHelper::~KeyframeHelper:: Cleaning up keyframes...\n"); }

// Clearing the list destroys the old keys, so the current pair is reset before anything can follow
// it. Pointers got earlier from the target's getKeyframe end here too.
void KeyframeHelper::copyFrom(const KeyframeHelper& other) {
  mKeyframes.clear();
  mCurrentLowFrame = nullptr;
  mCurrentHighFrame = nullptr;
  for (const std::unique_ptr<Keyframe>& key : other.mKeyframes) {
    mKeyframes.push_back(std::make_unique<Keyframe>(*key));
    // The pair points into the source's keys. Comparing addresses finds the matching copy, so the
    // new helper never refers to keys that another helper owns.
    if (key.get() == other.mCurrentLowFrame) mCurrentLowFrame = mKeyframes.back().get();
    if (key.get() == other.mCurrentHighFrame) mCurrentHighFrame = mKeyframes.back().get();
  }
  mPlaying = other.mPlaying;
  mPlaybackMode = other.mPlaybackMode;
  mUpdateWhilePaused = other.mUpdateWhilePaused;
  mFPS = other.mFPS;
  mAnimations = other.mAnimations;
  mCurrentFrame = other.mCurrentFrame;
  mCurrentRotation = other.mCurrentRotation;
  mCurrentScale = other.mCurrentScale;
  mCurrentPosition = other.mCurrentPosition;
  mCurrentColor = other.mCurrentColor;
  mTransform = other.mTransform;
  mSpinAxis = other.mSpinAxis;
  mSpinAngle = other.mSpinAngle;
  mSpinning = other.mSpinning;
}

// The pointer stays good while the list grows or is sorted, because the vector moves the owning
// pointers and not the keys. A new key has neutral values but no channel marks, so fillChannels
// may still replace those values. It goes at the end whatever its frame, which is why
// prepareKeyframes has to run after the keys are entered.
Keyframe* KeyframeHelper::getKeyframe(int frame) {
  if (!(frame >= 0)) ErrorLog::suspend(kSource, __LINE__, "frame >= 0");
  for (const std::unique_ptr<Keyframe>& key : mKeyframes) {
    if (key->getFrame() == frame) return key.get();
  }
  mKeyframes.push_back(std::make_unique<Keyframe>(frame, math::Vector(0.0f, 0.0f, 0.0f), math::Quaternion(),
                                                  math::Vector(1.0f, 1.0f, 1.0f),
                                                  Color(Color::kOpaque, Color::kOpaque, Color::kOpaque, Color::kOpaque)));
  return mKeyframes.back().get();
}

void KeyframeHelper::setPositionKey(int frame, const math::Vector& position) { getKeyframe(frame)->setPosition(position); }

void KeyframeHelper::setRotationKey(int frame, const math::Quaternion& rotation) {
  getKeyframe(frame)->setRotation(rotation);
}

void KeyframeHelper::setScaleKey(int frame, const math::Vector& scale) { getKeyframe(frame)->setScale(scale); }

void KeyframeHelper::setColorKey(int frame, const Color& color) { getKeyframe(frame)->setColor(color); }

// Call this once the keys are in. The sort must come before fillChannels, which takes list order
// for time order. An empty list returns early and leaves the playback state as it was.
void KeyframeHelper::prepareKeyframes() {
  // Frames are unique: one pass without a swap ends the sort.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 1; i < mKeyframes.size(); ++i) {
      if (*mKeyframes[i] < *mKeyframes[i - 1]) {
        std::swap(mKeyframes[i], mKeyframes[i - 1]);
        swapped = true;
      }
    }
  }
  if (mKeyframes.empty()) return;
  fillChannels();
  // With the same key on both sides no frame lies strictly between them, so setInterpFrames can't
  // take its short way and has to search.
  mCurrentLowFrame = mKeyframes.front().get();
  mCurrentHighFrame = mKeyframes.front().get();
  mCurrentFrame = 0.0f;
  setInterpFrames(0.0f);
  interpolate(0.0f);
  // Has to come last: the search in setInterpFrames has just turned playing on.
  mPlaying = false;
}

// Only channels of the first key are filled, so there is a value to start from for each gap. A
// channel the first key lacks stays as it is in the later keys, even where some of them have it.
void KeyframeHelper::fillChannels() {
  const Keyframe& first = *mKeyframes.front();
  bool wanted[4] = {first.hasRotation(), first.hasPosition(), first.hasScale(), first.hasColor()};
  for (int c = kRotation; c <= kColor; ++c) {
    if (!wanted[c]) continue;
    const Channel channel = static_cast<Channel>(c);
    const Keyframe* prev = mKeyframes.front().get();
    for (size_t i = 0; i < mKeyframes.size(); ++i) {
      Keyframe& key = *mKeyframes[i];
      if (!has(key, channel)) {
        const Keyframe* next = nullptr;
        for (size_t j = i + 1; j < mKeyframes.size() && next == nullptr; ++j) {
          if (has(*mKeyframes[j], channel)) next = mKeyframes[j].get();
        }
        float t = 1.0f;
        if (next != nullptr) {
          // The weight of prev is the share of the gap still ahead. With values at frames 0 and
          // 10, a key at 4 gets (10 - 4) / (10 - 0) = 0.6 of the first and 0.4 of the second.
          // Sorted, unique frames keep the divisor above zero.
          t = static_cast<float>(next->getFrame() - key.getFrame()) /
              static_cast<float>(next->getFrame() - prev->getFrame());
        }
        fill(key, channel, *prev, next, t);
      }
      // A key just filled counts as the next start. This keeps a straight line straight: between 0
      // and 10, the key at 2 gets weight 0.8, then the key at 5 gets 5 / 8 of that key, which
      // again comes to half of each end.
      prev = &key;
    }
  }
}

// Lines are added to the animations already held, and a line that doesn't parse costs only itself.
// The result tells whether there was anything to read, so a file with no usable line still gives
// true.
bool KeyframeHelper::importAnims(const std::string& fileName) {
  const std::unique_ptr<GameFileReader> file = GameFileReader::open(fileName);
  std::istream* lines = file->getStream();
  // Missing and empty files alike are at their end straight away.
  if (file->eof() || lines == nullptr || lines->peek() == std::char_traits<char>::eof()) {
    ErrorLog::printError("KeyframeHelper::importAnims(%s): Couldn't open file for input!\n", fileName.c_str());
    return false;
  }
  // Lines of any length: one too long for the format is skipped whole.
  std::string line;
  while (std::getline(*lines, line)) {
    // getline leaves the CR of a CR LF ending in the line; without this it would count towards the
    // length limit and show up in the log.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string name;
    std::string target;
    int start = 0;
    int end = 0;
    const int fields = line.size() > kLongestLine ? -1 : AnimLineParser(line).parse(name, start, end, target);
    // Frames count from 0: a line with a negative frame is skipped like any
    // other line that does not parse.
    if ((fields == 3 || fields == 4) && start >= 0 && end >= 0) {
      // With three fields the line named no target, and the empty string stored for it stands for
      // every object.
      mAnimations.emplace_back(name, fields == 4 ? target : std::string(), start, end);
    } else {
      ErrorLog::printInfo("KeyframeHelper::importAnims(%s): Couldn't parse line: %s, skipping.\n", fileName.c_str(),
                          line.c_str());
    }
  }
  file->close();
  return true;
}

// The first of several equal names wins. The pointer leads into the vector, so adding or importing
// animations may leave it dangling; use it at once and don't store it.
KeyframeAnimation* KeyframeHelper::findAnimation(const std::string& name) {
  for (KeyframeAnimation& animation : mAnimations) {
    if (animation.getName() == name) return &animation;
  }
  return nullptr;
}

KeyframeAnimation* KeyframeHelper::getAnimation(int index) {
  if (index < 0 || index >= getNumAnimations()) return nullptr;
  return &mAnimations[static_cast<size_t>(index)];
}

std::string KeyframeHelper::getAnimName(int index) const {
  if (index < 0 || index >= getNumAnimations()) {
    ErrorLog::printError("KeyframeHelper::getAnimName(%d): Animation offset invalid (there are %d animations).\n",
                         index, getNumAnimations());
    return std::string();
  }
  return mAnimations[static_cast<size_t>(index)].getName();
}

void KeyframeHelper::setFPS(int newFPS) {
  if (!(newFPS > 0)) ErrorLog::suspend(kSource, __LINE__, "newFPS > 0");
  mFPS = newFPS;
}

// An unknown or disabled animation returns before the names, bounds and frame are touched, so
// whatever was playing goes on.
bool KeyframeHelper::playAnimation(const std::string& name) {
  mJustStarted = true;
  const KeyframeAnimation* animation = findAnimation(name);
  if (animation == nullptr) {
    ErrorLog::printError("KeyframeHelper::playAnimation('%s') keyframe helper %ld did not find the animation.\n",
                         name.c_str(), helperNumber(this));
    return false;
  }
  if (!animation->isEnabled()) return false;
  mCurrentAnimName = name;
  mFinishedAnimName.clear();
  mStartFrame = static_cast<float>(animation->getStartFrame());
  mEndFrame = static_cast<float>(animation->getEndFrame());
  // Dropping the pair forces a full search in setInterpFrames. That search is what turns playing
  // on and sets the frame span; the short way for an unchanged pair does neither.
  mCurrentLowFrame = nullptr;
  mCurrentHighFrame = nullptr;
  mCurrentFrame = mStartFrame;
  setInterpFrames(mCurrentFrame);
  ErrorLog::printWarning("KeyframeHelper::playAnimation('%s') keyframe helper %ld found animation; playing == %d.\n",
                         name.c_str(), helperNumber(this), mPlaying ? 1 : 0);
  return true;
}

bool KeyframeHelper::playAnimation(int index) {
  const KeyframeAnimation* animation = getAnimation(index);
  if (animation == nullptr) {
    ErrorLog::printError("KeyframeHelper::playAnimation(%d): Animation offset invalid (there are %d animations).\n",
                         index, getNumAnimations());
    return false;
  }
  // A copy: playing by name may not outlive the list entry it reads.
  const std::string name = animation->getName();
  return playAnimation(name);
}

// The stopped name moves to the finished one, so animationJustFinished is true for an animation
// that was cut short as well. Without a current name the finished name becomes empty.
void KeyframeHelper::stopAnimation() {
  mPlaying = false;
  mFinishedAnimName = mCurrentAnimName;
  mCurrentAnimName.clear();
}

// Moves the frame, settles it against the bounds, finds the keys around it and only then blends.
// The bounds must come before the search, or the pair would be picked for a frame outside the
// animation.
void KeyframeHelper::update(double dt) {
  if (mJustStarted) {
    if (ErrorLog::isEnabled('f')) {
      ErrorLog::printString("KeyframeHelper " + mCurrentAnimName + " updated, playing == " + (mPlaying ? "1" : "0"));
    }
    mJustStarted = false;
  }
  if (mPlaying) {
    // Seconds become frames here: 30 frames per second and dt = 0.05 move the position by 1.5, up
    // or down according to getDirection.
    const float step = static_cast<float>(mFPS * dt);
    mCurrentFrame += step * getDirection();
    if (ErrorLog::isEnabled('f')) {
      ErrorLog::printString("KeyframeHelper::update " + mCurrentAnimName + ": currentFrame is now: " +
                            ErrorLog::formatString("%f", static_cast<double>(mCurrentFrame)));
    }
    handleAnimationEnd();
    setInterpFrames(mCurrentFrame);
    if (mCurrentLowFrame == nullptr) ErrorLog::suspend(kSource, __LINE__, "currentLowFrame");
    if (mCurrentHighFrame == nullptr) ErrorLog::suspend(kSource, __LINE__, "currentHighFrame");
    // Without keys the search leaves both pointers null. The reports above may return, so this
    // test is what keeps the next lines from following them.
    if (mCurrentLowFrame == nullptr || mCurrentHighFrame == nullptr) return;
    // Keys at 10 and 20 with the position at 13 give 0.3. The span is 0 when one key stands on
    // both sides, and the test avoids dividing by it.
    const float fraction =
        mFrameSpan == 0.0f ? 0.0f : (mCurrentFrame - static_cast<float>(mCurrentLowFrame->getFrame())) / mFrameSpan;
    interpolate(fraction);
    if (mSpinning) mTransform.multiply(spinMatrix());
  } else if (mSpinning) {
    // With no pose being played the spin replaces the whole transform, keyed translation and scale
    // included.
    mTransform = spinMatrix();
  }
}

void KeyframeHelper::pausedUpdate(double dt) {
  if (mUpdateWhilePaused) update(dt);
}

// Built from a fresh position and the stored angle each time, so the turn is the same at every
// update and does not add up.
math::Matrix4 KeyframeHelper::spinMatrix() const {
  math::Position turned;
  turned.rotateAbout(mSpinAxis, mSpinAngle);
  return math::Matrix4(turned);
}

float KeyframeHelper::getDirection() const {
  if (!mPlaying) return 0.0f;
  return mEndFrame - mStartFrame > 0.0f ? 1.0f : -1.0f;
}

// Multiplying by the direction makes over positive past the end for both ways of playing. From 20
// down to 10 at frame 7 the direction is -1, over is 3 and length is 10. When nothing plays the
// direction is 0, over is 0 and nothing changes.
void KeyframeHelper::handleAnimationEnd() {
  const float d = getDirection();
  const float over = d * (mCurrentFrame - mEndFrame);
  if (!(over > 0.0f)) return;
  const float length = d * (mEndFrame - mStartFrame);
  switch (mPlaybackMode) {
    case PLAY_ONCE:
      mCurrentFrame = mEndFrame;
      mPlaying = false;
      // A later pass with the name already cleared must not overwrite the finished name with an
      // empty one.
      if (!mCurrentAnimName.empty()) {
        mFinishedAnimName = mCurrentAnimName;
        mCurrentAnimName.clear();
      }
      break;
    case PLAY_LOOP:
      // The overshoot carries into the next round so that the timing stays even: 10 to 20 at frame
      // 23 goes on at 13. A step longer than the whole animation begins again at the start.
      mCurrentFrame = over <= length ? mStartFrame + d * over : mStartFrame;
      break;
    case PLAY_PING_PONG:
      if (over <= length) {
        // Reflects the overshoot at the end: 0 to 10 at frame 12 becomes 8. Swapping the bounds
        // turns getDirection round for the following updates, so getStartFrame and getEndFrame
        // swap as well.
        mCurrentFrame = mEndFrame - d * over;
        std::swap(mStartFrame, mEndFrame);
      } else {
        mCurrentFrame = mEndFrame;
      }
      break;
    default:
      break;
  }
}

bool KeyframeHelper::setInterpFrames(float frame) {
  // While the frame stays strictly inside the current pair, the pair and its span still hold and
  // the scan is spared. A frame right on a key fails the test and is searched anew.
  if (mCurrentLowFrame != nullptr && mCurrentHighFrame != nullptr &&
      static_cast<float>(mCurrentLowFrame->getFrame()) < frame && frame < static_cast<float>(mCurrentHighFrame->getFrame())) {
    return true;
  }
  mCurrentLowFrame = nullptr;
  mCurrentHighFrame = nullptr;
  Keyframe* below = nullptr;
  Keyframe* above = nullptr;
  Keyframe* exact = nullptr;
  float bestBelow = kFarFrame;
  float bestAbove = kFarFrame;
  // Looks at every key, so the result doesn't depend on the list being sorted. A key kFarFrame or
  // more frames away is not picked as a neighbour.
  for (const std::unique_ptr<Keyframe>& key : mKeyframes) {
    const float at = static_cast<float>(key->getFrame());
    if (at < frame) {
      if (frame - at < bestBelow) {
        bestBelow = frame - at;
        below = key.get();
      }
    } else if (at > frame) {
      if (at - frame < bestAbove) {
        bestAbove = at - frame;
        above = key.get();
      }
    } else {
      exact = key.get();
    }
  }
  Keyframe* low = below;
  Keyframe* high = above;
  // A key right on the frame opens the next stretch if there is one. With keys at 0, 10 and 20,
  // frame 10 gives the pair 10 and 20, while frame 20 gives 10 and 20 with the position at its
  // upper end.
  if (exact != nullptr) {
    if (above != nullptr) {
      low = exact;
    } else {
      high = exact;
    }
  }
  if (low == nullptr && high == nullptr) {
    ErrorLog::printError(
        "KeyframeHelper::setInterpFrames(%f) failed.  No keyframes found in keyframe helper.  Cannot play "
        "animation.\n",
        static_cast<double>(frame));
    mPlaying = false;
    return false;
  }
  mPlaying = true;
  // Outside the keys the nearest one stands on both sides, which makes the span 0 and holds its
  // pose: with a last key at 20, frame 25 shows key 20.
  if (low == nullptr) low = high;
  if (high == nullptr) high = low;
  mCurrentLowFrame = low;
  mCurrentHighFrame = high;
  mFrameSpan = std::fabs(static_cast<float>(high->getFrame() - low->getFrame()));
  return true;
}

void KeyframeHelper::interpolate(float fraction) {
  // NaN fails both comparisons below and would pass the clamp, so it is caught first.
  if (std::isnan(fraction)) fraction = 0.0f;
  if (fraction < 0.0f) fraction = 0.0f;
  if (fraction > 1.0f) fraction = 1.0f;
  if (mCurrentLowFrame == nullptr || mCurrentHighFrame == nullptr) return;
  const Keyframe& low = *mCurrentLowFrame;
  const Keyframe& high = *mCurrentHighFrame;
  const float f = fraction;
  // blend gives its weight to the first argument, so low needs the complement: a fraction of 0.25
  // takes 0.75 of low and 0.25 of high.
  const float g = 1.0f - f;
  mCurrentPosition = blend(low.getPosition(), high.getPosition(), g);
  mCurrentScale = blend(low.getScale(), high.getScale(), g);
  mCurrentRotation = math::Quaternion::slerp(low.getRotation(), high.getRotation(), g);
  mCurrentRotation.toMatrix4(mTransform);
  mTransform.setTranslation(mCurrentPosition);
  mTransform.scale(mCurrentScale);
  mCurrentColor = blend(low.getColor(), high.getColor(), g);
}

}  // namespace graphics

namespace graphics {

// Only stores the turn; mTransform changes at the next update.
void KeyframeHelper::setSpin(float angle, const math::Vector& axis) {
  mSpinAxis = axis;
  mSpinAngle = angle;
  mSpinning = true;
}

// Leaves mTransform alone: it keeps its last value until interpolate builds a pose again.
void KeyframeHelper::clearSpin() {
  mSpinAxis = math::Vector();
  mSpinAngle = 0.0f;
  mSpinning = false;
}

}  // namespace graphics
