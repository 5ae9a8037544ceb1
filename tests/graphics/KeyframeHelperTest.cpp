/*
 * Checks, with GoogleTest, how a KeyframeHelper turns keys set at frame numbers into a pose that
 * update() moves along in time. Many tests take the same path: set keys, call prepareKeyframes to
 * sort and fill them, set the rate, add an animation, start it by name, then update by seconds and
 * read back frame, position and matrix. The others cover copying, bad input, log output and the
 * text format that importAnims reads. Expected frames are small sums worked out by hand, so a
 * changed step or rate needs new expected values.
 */
#include "graphics/KeyframeHelper.h"
#include "support/AssertHooks.h"
#include "support/GameFileFolder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using graphics::KeyframeAnimation;
using graphics::KeyframeHelper;

namespace {

// Keys at frames 0 and 10 at x = 0 and x = 10, one frame a second, with the
// animation "run" from 0 to 10 in the given mode.
struct RunningHelper {
  // At one frame a second update(3) moves three frames, and between the two keys x equals the
  // frame number, so a position check also shows the frame. A start of 10 with an end of 0 makes
  // the animation run backwards.
  explicit RunningHelper(int mode = KeyframeHelper::PLAY_ONCE, int start = 0, int end = 10) {
    helper.setPositionKey(0, math::Vector(0, 0, 0));
    helper.setPositionKey(10, math::Vector(10, 0, 0));
    helper.prepareKeyframes();
    helper.setFPS(1);
    helper.addAnimation(KeyframeAnimation("run", "", start, end));
    helper.setPlaybackMode(mode);
  }
  KeyframeHelper helper;
};

// The log messages carry the helper's address as a long, so the expected text has to be built at
// run time with the same conversion.
long number(const KeyframeHelper& helper) { return static_cast<long>(reinterpret_cast<intptr_t>(&helper)); }

}  // namespace

// The keys are set as 30, 0, 15 to show that prepareKeyframes orders them by frame and not by
// call. It also applies the first pose: position and matrix are right before anything has played
// or update has run.
TEST(Keyframes, KeysAreSortedAndTheObjectRestsInThePoseOfFrameZero) {
  KeyframeHelper helper;
  helper.setPositionKey(30, math::Vector(3, 0, 0));
  helper.setPositionKey(0, math::Vector(1, 2, 3));
  helper.setPositionKey(15, math::Vector(2, 0, 0));
  helper.prepareKeyframes();
  ASSERT_EQ(helper.getNumKeyframes(), 3);
  EXPECT_EQ(helper.getKeyframeAt(0).getFrame(), 0);
  EXPECT_EQ(helper.getKeyframeAt(1).getFrame(), 15);
  EXPECT_EQ(helper.getKeyframeAt(2).getFrame(), 30);
  EXPECT_FALSE(helper.isPlaying());
  EXPECT_EQ(helper.getCurrentFrame(), 0.0f);
  EXPECT_EQ(helper.getCurrentPosition(), math::Vector(1, 2, 3));
  // The translation sits in elements 12 to 14 of the matrix, so 12 is x and 14 is z.
  const float* m = helper.getTransform().getData();
  EXPECT_EQ(m[12], 1.0f);
  EXPECT_EQ(m[14], 3.0f);
}

// The middle key is given only a rotation. Its position is worked out from the keys on both sides:
// frame 10 is halfway between 0 and 20, which gives x = 10.
TEST(Keyframes, MissingChannelsAreFilledOnlyWhenTheFirstKeyHasThem) {
  KeyframeHelper helper;
  helper.setPositionKey(0, math::Vector(0, 0, 0));
  helper.setRotationKey(10, math::Quaternion(0, 0, 1, 0));
  helper.setPositionKey(20, math::Vector(20, 0, 0));
  helper.setColorKey(20, Color(10, 20, 30, 40));
  helper.prepareKeyframes();
  const graphics::Keyframe& middle = helper.getKeyframeAt(1);
  EXPECT_TRUE(middle.hasPosition());
  EXPECT_EQ(middle.getPosition(), math::Vector(10, 0, 0));
  // Rotation and colour are not on the first key: nothing is filled.
  EXPECT_FALSE(helper.getKeyframeAt(0).hasRotation());
  // A key without a rotation still answers with w = 1, as the identity does. Likewise a key
  // without a colour answers opaque white, so hasRotation is the way to tell a default from a real
  // value.
  EXPECT_EQ(helper.getKeyframeAt(0).getRotation().w, 1.0f);
  EXPECT_FALSE(helper.hasColorKeys());
  EXPECT_EQ(helper.getKeyframeAt(0).getColor(), Color(255, 255, 255, 255));
  EXPECT_EQ(middle.getColor(), Color(255, 255, 255, 255));
  EXPECT_EQ(helper.getKeyframeAt(2).getColor(), Color(10, 20, 30, 40));
}

// After sorting, the keys are at 0, 5, 20 and 30, so index 1 is frame 5 and index 3 is frame 30.
// Channels are cut to whole bytes, not rounded: a quarter of 50 is 12.5 and becomes 12, a quarter
// of 255 is 63.75 and becomes 63.
TEST(Keyframes, ColoursAndLaterKeysFillFromTheNearestKeysAround) {
  KeyframeHelper helper;
  helper.setColorKey(0, Color(0, 0, 0, 0));
  helper.setScaleKey(5, math::Vector(2, 2, 2));
  helper.setColorKey(20, Color(200, 100, 50, 255));
  helper.setScaleKey(30, math::Vector(1, 1, 1));
  helper.prepareKeyframes();
  EXPECT_TRUE(helper.hasColorKeys());
  // Frame 5 is a quarter of the way from 0 to 20; frame 30 keeps frame 20's.
  EXPECT_EQ(helper.getKeyframeAt(1).getColor(), Color(50, 25, 12, 63));
  EXPECT_EQ(helper.getKeyframeAt(3).getColor(), Color(200, 100, 50, 255));
}

TEST(Keyframes, AnUpdateStepsByFramesPerSecondInTheAnimationsDirection) {
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "backwards" : "forwards");
    RunningHelper run(KeyframeHelper::PLAY_LOOP, backwards ? 10 : 0, backwards ? 0 : 10);
    // 30 frames a second for 0.05 seconds is 1.5 frames: 0 + 1.5 forwards, 10 - 1.5 = 8.5
    // backwards. The direction comes from the order of the animation's bounds, not from a setting.
    run.helper.setFPS(30);
    ASSERT_TRUE(run.helper.playAnimation("run"));
    run.helper.update(0.05);
    EXPECT_FLOAT_EQ(run.helper.getCurrentFrame(), backwards ? 8.5f : 1.5f);
    EXPECT_FLOAT_EQ(run.helper.getCurrentPosition().x, backwards ? 8.5f : 1.5f);
  }
}

TEST(Keyframes, TheEndOfAnAnimationLoopsBouncesOrStops) {
  struct Case {
    int mode;
    double step;
    float frame;
    float direction;
  };
  // Each case starts from 9.5, so a step of 1.5 reaches 11, one frame past the end at 10. A loop
  // carries that frame over to 1; a ping-pong turns it back to 9 and reverses. A step of 20 passes
  // the end by 19.5, more than the whole length of 10: the loop then lands on its start, and the
  // ping-pong is at 10 with direction 1.
  const Case cases[] = {
      {KeyframeHelper::PLAY_LOOP, 1.5, 1.0f, 1.0f},
      {KeyframeHelper::PLAY_LOOP, 20.0, 0.0f, 1.0f},
      {KeyframeHelper::PLAY_PING_PONG, 1.5, 9.0f, -1.0f},
      {KeyframeHelper::PLAY_PING_PONG, 20.0, 10.0f, 1.0f},
      {KeyframeHelper::PLAY_ONCE, 1.5, 10.0f, 1.0f},  // the next pair of keys plays on at the end
      {7, 1.5, 11.0f, 1.0f},                         // an unknown mode does nothing at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " by " + std::to_string(c.step));
    RunningHelper run(c.mode);
    ASSERT_TRUE(run.helper.playAnimation("run"));
    run.helper.update(9.5);
    // Halves are exact in binary floating point, so these frames can be compared with EXPECT_EQ.
    EXPECT_EQ(run.helper.getCurrentFrame(), 9.5f);
    run.helper.update(c.step);
    EXPECT_EQ(run.helper.getCurrentFrame(), c.frame);
    EXPECT_EQ(run.helper.getDirection(), c.direction);
  }
  // The reversed direction must last into later updates: 9.5 + 1.5 bounces to 9, and 4 more frames
  // lead down to 5.
  RunningHelper bounce(KeyframeHelper::PLAY_PING_PONG);
  bounce.helper.playAnimation("run");
  bounce.helper.update(9.5);
  bounce.helper.update(1.5);
  bounce.helper.update(4.0);
  EXPECT_EQ(bounce.helper.getCurrentFrame(), 5.0f);
  EXPECT_FLOAT_EQ(bounce.helper.getCurrentPosition().x, 5.0f);
}

TEST(Keyframes, AFinishedAnimationIsReportedUntilTheNextStarts) {
  RunningHelper run;
  run.helper.addAnimation(KeyframeAnimation("other", "", 0, 5));
  ASSERT_TRUE(run.helper.playAnimation("run"));
  EXPECT_EQ(run.helper.getCurrentAnimName(), "run");
  // Twelve frames overshoot the end at 10. A play-once animation stops exactly on its end frame
  // and is no longer the current one; its name lives on as the finished one.
  run.helper.update(12);
  EXPECT_TRUE(run.helper.animationJustFinished("run"));
  EXPECT_FALSE(run.helper.animationJustFinished("other"));
  EXPECT_EQ(run.helper.getCurrentAnimName(), "");
  EXPECT_EQ(run.helper.getCurrentFrame(), 10.0f);
  // Further updates do not wipe the report. It is the start of "other" below that does.
  run.helper.update(1);
  EXPECT_TRUE(run.helper.animationJustFinished("run"));
  ASSERT_TRUE(run.helper.playAnimation("other"));
  EXPECT_FALSE(run.helper.animationJustFinished("run"));
  // Stopping by hand counts as finishing too, so code that waits on animationJustFinished must
  // expect it after stopAnimation.
  run.helper.stopAnimation();
  EXPECT_FALSE(run.helper.isPlaying());
  EXPECT_TRUE(run.helper.animationJustFinished("other"));
}

TEST(Keyframes, EqualBoundsRunBackwardsAndEndOnTheFirstUpdate) {
  RunningHelper run;
  run.helper.addAnimation(KeyframeAnimation("still", "", 5, 5));
  ASSERT_TRUE(run.helper.playAnimation("still"));
  // Running forwards needs a start below the end, so equal bounds get direction -1. The first step
  // goes to 5 - 0.1 = 4.9, already past the end, and the frame is put back to 5.
  EXPECT_EQ(run.helper.getDirection(), -1.0f);
  run.helper.update(0.1);
  EXPECT_TRUE(run.helper.animationJustFinished("still"));
  EXPECT_EQ(run.helper.getCurrentFrame(), 5.0f);
  EXPECT_FLOAT_EQ(run.helper.getCurrentPosition().x, 5.0f);
}

TEST(Keyframes, PosesOnBeforeAndAfterTheKeys) {
  KeyframeHelper helper;
  helper.setPositionKey(10, math::Vector(10, 0, 0));
  helper.setRotationKey(10, math::Quaternion(0, 0, 0, 1));
  helper.setPositionKey(20, math::Vector(20, 0, 0));
  // (0, 0, s, s) is a quarter turn about Z: s is both the sine and the cosine of 45 degrees, half
  // the angle.
  const float s = std::sqrt(0.5f);
  helper.setRotationKey(20, math::Quaternion(0, 0, s, s));
  helper.prepareKeyframes();
  helper.setFPS(1);
  helper.addAnimation(KeyframeAnimation("all", "", 0, 40));
  ASSERT_TRUE(helper.playAnimation("all"));
  // The steps add up to frames 0, 10, 15, 20, 25 and 35, short of the animation's end at 40.
  // Before the first key the pose is that of frame 10, after the last key that of frame 20;
  // nothing is extrapolated.
  const struct {
    double step;
    float x;
  } steps[] = {{0, 10}, {10, 10}, {5, 15}, {5, 20}, {5, 20}, {10, 20}};
  for (const auto& step : steps) {
    helper.update(step.step);
    SCOPED_TRACE(helper.getCurrentFrame());
    EXPECT_FLOAT_EQ(helper.getCurrentPosition().x, step.x);
    // The matrix keeps the keyed x even at frame 15, where the object is partly turned: the
    // rotation turns it in place and does not swing it around the origin.
    EXPECT_FLOAT_EQ(helper.getTransform().getData()[12], step.x);
  }
  EXPECT_FLOAT_EQ(helper.getCurrentRotation().z, s);
  EXPECT_FLOAT_EQ(helper.getCurrentRotation().w, s);
}

TEST(Keyframes, ACopyPointsAtItsOwnKeysAndStartsWithoutNames) {
  RunningHelper run(KeyframeHelper::PLAY_LOOP);
  run.helper.playAnimation("run");
  run.helper.update(3);
  const KeyframeHelper copy(run.helper);
  // The low and high pointers refer to the helper's own keys, so a copy has to aim them at its own
  // array. Taken over as they are, they would point into run.helper and dangle once that is gone.
  ASSERT_NE(copy.getCurrentLowFrame(), nullptr);
  EXPECT_EQ(copy.getCurrentLowFrame(), &copy.getKeyframeAt(0));
  EXPECT_EQ(copy.getCurrentHighFrame(), &copy.getKeyframeAt(1));
  EXPECT_NE(copy.getCurrentLowFrame(), run.helper.getCurrentLowFrame());
  EXPECT_TRUE(copy.isPlaying());
  EXPECT_EQ(copy.getPlaybackMode(), KeyframeHelper::PLAY_LOOP);
  // Mode, frame, playing state and the list of animations are copied, but not which animation is
  // running: the copy has no current name and an end frame of 0.
  EXPECT_EQ(copy.getCurrentFrame(), 3.0f);
  EXPECT_EQ(copy.getCurrentAnimName(), "");
  EXPECT_EQ(copy.getEndFrame(), 0.0f);
  EXPECT_EQ(copy.getNumAnimations(), 1);
  // Assignment leaves the target's current name alone, here "mine", while the keys come from the
  // source and the pointers are aimed anew as in a copy.
  KeyframeHelper assigned;
  assigned.addAnimation(KeyframeAnimation("mine", "", 0, 3));
  assigned.playAnimation("mine");
  assigned = run.helper;
  EXPECT_EQ(assigned.getCurrentAnimName(), "mine");
  EXPECT_EQ(assigned.getCurrentLowFrame(), &assigned.getKeyframeAt(0));
}

TEST(Keyframes, WithoutKeysAnAnimationCannotPlay) {
  qvtest::LogCapture log("e");
  qvtest::AssertRecorder asserts;
  KeyframeHelper helper;
  helper.addAnimation(KeyframeAnimation("run", "", 0, 10));
  // True means that the animation was found, not that it runs. The lack of keys shows only in the
  // log and in isPlaying.
  EXPECT_TRUE(helper.playAnimation("run"));
  EXPECT_FALSE(helper.isPlaying());
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"KeyframeHelper::setInterpFrames(0.000000) failed.  No keyframes "
                                                   "found in keyframe helper.  Cannot play animation."}));
  // Forcing the playing flag gets past the failed start, so update meets a helper without a low or
  // a high key and asserts on both.
  helper.setPlaying(true);
  helper.update(1);
  EXPECT_TRUE(asserts.fired("currentLowFrame"));
  EXPECT_TRUE(asserts.fired("currentHighFrame"));
}

TEST(Keyframes, NegativeFramesAndRatesAreReported) {
  qvtest::AssertRecorder asserts;
  KeyframeHelper helper;
  // This one call fires two assertions, the first in KeyframeHelper and the second in Keyframe.
  helper.getKeyframe(-1);
  helper.setFPS(0);
  KeyframeAnimation animation("a", "", -1, -2);
  graphics::Keyframe key;
  key.setFrame(-3);
  // The checks report but do not correct: a frame of -3 and a rate of 0 are stored as given.
  EXPECT_EQ(key.getFrame(), -3);
  EXPECT_EQ(helper.getFPS(), 0);
  std::vector<std::string> fired;
  for (const auto& a : asserts.assertions()) fired.push_back(a.file + ": " + a.condition);
  // The list is compared whole and in order, so a check added, dropped or moved in one of these
  // calls shows up here.
  EXPECT_EQ(fired, (std::vector<std::string>{"KeyframeHelper: frame >= 0", "Keyframe: frame >= 0",
                                             "KeyframeHelper: newFPS > 0", "KeyframeAnimation: sFrame >= 0",
                                             "KeyframeAnimation: eFrame >= 0", "Keyframe: newFrame >= 0"}));
}

TEST(Keyframes, PlayingAndSteppingAreLoggedAndTracedUnderF) {
  RunningHelper run;
  run.helper.setFPS(30);
  {
    qvtest::LogCapture log("ewf");
    EXPECT_FALSE(run.helper.playAnimation("walk"));
    EXPECT_FALSE(run.helper.playAnimation(5));
    EXPECT_EQ(run.helper.getAnimName(2), "");
    // Started by offset, yet the expected message names 'run', the same report as for a start by
    // name.
    EXPECT_TRUE(run.helper.playAnimation(0));
    run.helper.update(0.05);
    // Two updates, but the "updated" line is expected once, before the first frame line. Each
    // update traces its frame: 0.05 * 30 = 1.5, then 3.
    run.helper.update(0.05);
    char found[200];
    std::snprintf(found, sizeof found,
                  "Warn: KeyframeHelper::playAnimation('run') keyframe helper %ld found animation; playing == 1.",
                  number(run.helper));
    char missing[200];
    std::snprintf(missing, sizeof missing,
                  "KeyframeHelper::playAnimation('walk') keyframe helper %ld did not find the animation.",
                  number(run.helper));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               missing, "KeyframeHelper::playAnimation(5): Animation offset invalid (there are 1 animations).",
                               "KeyframeHelper::getAnimName(2): Animation offset invalid (there are 1 animations).", found,
                               "KeyframeHelper run updated, playing == 1",
                               "KeyframeHelper::update run: currentFrame is now: 1.500000",
                               "KeyframeHelper::update run: currentFrame is now: 3.000000"}));
  }
  // With "e" alone the same update leaves no line, so the trace above depends on the wider filter.
  qvtest::LogCapture quiet("e");
  run.helper.update(0.05);
  EXPECT_TRUE(quiet.lines().empty());
}

TEST(Keyframes, ADisabledAnimationDoesNotStart) {
  RunningHelper run;
  // findAnimation hands out the stored animation itself, so switching it off here reaches
  // playAnimation, which then fails as it does for an unknown name.
  run.helper.findAnimation("run")->setEnabled(false);
  EXPECT_FALSE(run.helper.playAnimation("run"));
  EXPECT_FALSE(run.helper.isPlaying());
}

TEST(Keyframes, PausedUpdatesRunOnlyForHelpersMarkedToGoOn) {
  RunningHelper run(KeyframeHelper::PLAY_LOOP);
  run.helper.playAnimation("run");
  // This call is ignored and the frame stays at 0. Once the helper is marked, the same call moves
  // it as update would: two seconds at one frame a second.
  run.helper.pausedUpdate(2);
  EXPECT_EQ(run.helper.getCurrentFrame(), 0.0f);
  run.helper.setUpdateWhilePaused();
  run.helper.pausedUpdate(2);
  EXPECT_EQ(run.helper.getCurrentFrame(), 2.0f);
}

TEST(Keyframes, ASpinTurnsAfterTheKeyedPoseOrAloneWhenIdle) {
  RunningHelper run(KeyframeHelper::PLAY_LOOP);
  run.helper.setSpin(3.14159265f / 2, math::Vector(0, 0, 1));
  run.helper.update(1);  // idle: the spin alone
  // m is read again after later updates, which works because getTransform gives access to the
  // helper's own matrix and not to a copy.
  const float* m = run.helper.getTransform().getData();
  EXPECT_NEAR(m[0], 0.0f, 1e-6);
  EXPECT_NEAR(m[1], 1.0f, 1e-6);  // +X turned to +Y
  EXPECT_EQ(m[12], 0.0f);
  run.helper.playAnimation("run");
  run.helper.update(5);
  EXPECT_NEAR(m[1], 1.0f, 1e-6);
  EXPECT_NEAR(m[12], 0.0f, 1e-5);  // the translation (5, 0, 0) turned too
  EXPECT_NEAR(m[13], 5.0f, 1e-5);
  run.helper.clearSpin();
  // The keyed motion has no rotation of its own, so without the spin the matrix at frame 6 is
  // unturned and m[0] is 1 again.
  run.helper.update(1);
  EXPECT_NEAR(m[0], 1.0f, 1e-6);
}

TEST(AnimationFiles, LinesBecomeAnimationsAndBadLinesAreSkipped) {
  qvtest::GameFileFolder game;
  // A word of 100 letters and a target of 160 are more than the parser takes. Such lines must be
  // skipped whole: cut short, they would add an animation under a wrong name or target.
  const std::string longWord(100, 'w');
  const std::string longLine = "pad startFrame = 0 endFrame = 1 target = " + std::string(160, 't');
  // Three of the nine lines are good. They show that spaces around '=' are optional, that a target
  // may be left out, that a carriage return does not end up in the target, and that the last line
  // needs no line break. 2147483648 is one more than a 32-bit int holds, so that line is refused
  // and not wrapped to a negative frame.
  game.write("models/ship.anim", "loop startFrame = 0 endFrame = 30\n"
                                 "open startFrame=0 endFrame=15 target=/ship/arm\r\n"
                                 "\n"
                                 "open 0 15\n" +
                                     longWord + " startFrame = 0 endFrame = 1\n" + longLine +
                                     "\n"
                                     "big startFrame = 2147483648 endFrame = 1\n"
                                     "  low startFrame=-2147483648 endFrame=+7 junk\n"
                                     "close startFrame = 15 endFrame = 0 target = /Ship/*");
  KeyframeHelper helper;
  // Imported animations are appended: "first" stays at offset 0 and the three good lines bring the
  // count to 4.
  helper.addAnimation(KeyframeAnimation("first", "", 0, 1));
  qvtest::LogCapture log("i");
  qvtest::AssertRecorder asserts;
  ASSERT_TRUE(helper.importAnims("models/ship.anim"));
  ASSERT_EQ(helper.getNumAnimations(), 4);
  const KeyframeAnimation* loop = helper.getAnimation(1);
  EXPECT_EQ(loop->getName(), "loop");
  EXPECT_EQ(loop->getTarget(), "");
  EXPECT_EQ(loop->getEndFrame(), 30);
  EXPECT_TRUE(loop->isEnabled());
  EXPECT_EQ(helper.getAnimation(2)->getTarget(), "/ship/arm");
  EXPECT_EQ(helper.getAnimation(2)->getEndFrame(), 15);
  // A negative frame is skipped with the lines that do not parse, not
  // handed to the animation (whose assertion would end the game).
  EXPECT_FALSE(asserts.fired("sFrame >= 0"));
  EXPECT_EQ(helper.getAnimation(3)->getTarget(), "/Ship/*");
  const std::string skip = "Info: KeyframeHelper::importAnims(models/ship.anim): Couldn't parse line: ";
  std::vector<std::string> infos;
  for (const std::string& line : log.lines()) {
    // Only lines that begin with "Info: " are compared, since the capture may hold others; rfind
    // from position 0 is a prefix test.
    if (line.rfind("Info: ", 0) == 0) infos.push_back(line);
  }
  EXPECT_EQ(infos, (std::vector<std::string>{skip + ", skipping.", skip + "open 0 15, skipping.",
                                                   skip + longWord + " startFrame = 0 endFrame = 1, skipping.",
                                                   skip + longLine + ", skipping.",
                                                   skip + "big startFrame = 2147483648 endFrame = 1, skipping.",
                                                   skip + "  low startFrame=-2147483648 endFrame=+7 junk, skipping."}));
}

TEST(AnimationFiles, AMissingOrEmptyFileIsReported) {
  qvtest::GameFileFolder game;
  game.write("models/empty.anim", "");
  KeyframeHelper helper;
  qvtest::LogCapture log("e");
  EXPECT_FALSE(helper.importAnims("models/none.anim"));
  EXPECT_FALSE(helper.importAnims("models/empty.anim"));
  const std::vector<std::string> lines = log.lines();
  // Counted, not compared as a whole, because opening a missing file may log lines of its own;
  // this one must appear exactly once.
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "KeyframeHelper::importAnims(models/none.anim): Couldn't open file for input!"),
            1);
  // An empty file gives the same message and the same false as a missing one, so a caller cannot
  // tell them apart.
  EXPECT_EQ(lines.back(), "KeyframeHelper::importAnims(models/empty.anim): Couldn't open file for input!");
  EXPECT_EQ(helper.getNumAnimations(), 0);
}
