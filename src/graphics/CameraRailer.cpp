/*
 * Plays recorded camera flights by moving the world camera along timed curves, and records new
 * ones as text lines. Loading turns each valid line into a point on a position curve and one on an
 * orientation curve under the same time, and update samples both at the playback time. Recording
 * needs a file name first; the first keyframe then replaces the file, and later ones are appended
 * through the handle left open. Both sides count from one clock start, and loading does not rewind
 * playback, so restartPlayback has to follow it.
 */
#include "graphics/CameraRailer.h"

#include "assets/PackedFile.h"
#include "assets/ReadCandidates.h"
#include "graphics/Camera.h"
#include "graphics/EngineClock.h"
#include "graphics/WorldLink.h"
#include "util/ErrorLog.h"
#include "util/Matrix3.h"
#include "util/Matrix4.h"
#include "util/Quaternion.h"
#include "util/SlowableClock.h"
#include "util/StringUtil.h"
#include "util/linux/vesk_paths.h"
#include "util/linux/vesk_replacefile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

const char kSource[] = "CameraRailer";
const char kRailExtension[] = ".rail";
// Must match the text that keyframeLine prints, or recorded rails no longer load.
const char kKeyframeFormat[] = "[time %f] [pos %f %f %f] [ori %f %f %f] [up %f %f %f]";
constexpr int kKeyframeNumbers = 10;
constexpr size_t kLongestLine = 1023;
constexpr float kShortestForward = 0.00001f;

std::unique_ptr<CameraRailer>& current() {
  static std::unique_ptr<CameraRailer> railer;
  return railer;
}

std::string underscored(std::string name) {
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

bool leavesFolder(const std::string& name) {
  std::vector<std::string> parts;
  tokenize(name, "/", parts);
  for (const std::string& part : parts) {
    if (part == "..") return true;
  }
  return false;
}

// The folders on the way to the file, made as needed.
bool makeFolders(const std::string& path, std::string& reason) {
  // The search starts at index 1 so that a leading slash yields no empty folder name: /a/b/c.rail
  // makes /a and then /a/b. A folder that exists already is no error.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
      reason = folder + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

std::string keyframeLine(float time, const math::Position& camera) {
  // Ten floats take at most 47 characters each (sign, 39 digits, point, 6 decimals) and the fixed
  // text 34, so the longest line with its terminator is 505 bytes and fits.
  char line[512];
  std::snprintf(line, sizeof line, "[time %f] [pos %f %f %f] [ori %f %f %f] [up %f %f %f]\n",
                static_cast<double>(time), static_cast<double>(camera.point().x),
                static_cast<double>(camera.point().y), static_cast<double>(camera.point().z),
                static_cast<double>(camera.forward().x), static_cast<double>(camera.forward().y),
                static_cast<double>(camera.forward().z), static_cast<double>(camera.up().x),
                static_cast<double>(camera.up().y), static_cast<double>(camera.up().z));
  return line;
}

void reportWriteFailure(const std::string& path, const std::string& reason) {
  ErrorLog::printError("CameraRailer::writeKeyframe(): couldn't write the rail file %s: %s\n", path.c_str(),
                       reason.c_str());
}

}  // namespace

CameraRailer* CameraRailer::getInstance() {
  if (!current()) current() = std::make_unique<CameraRailer>();
  return current().get();
}

// The copy is made before the old railer is destroyed, so the current one may be passed in.
// Pointers from earlier getInstance calls are invalid afterwards.
void CameraRailer::setInstance(const CameraRailer& railer) { current() = std::make_unique<CameraRailer>(railer); }

float CameraRailer::recordingTime() const { return graphics::engineClock().getGraphicsTime() - mStartTime; }

// Playback runs on the recording clock less an offset: restarted at recording time 12, it reads 3
// when that clock reaches 15.
float CameraRailer::getPlaybackTime() const { return recordingTime() - mTimeOffset; }

void CameraRailer::restartPlayback() { mTimeOffset = recordingTime(); }

void CameraRailer::setLooping(bool looping) {
  mPositionCurve.setLooping(looping);
  mOrientationCurve.setLooping(looping);
}

void CameraRailer::clearRail() {
  mPositionCurve.clear();
  mOrientationCurve.clear();
}

void CameraRailer::update() {
  const float t = getPlaybackTime();
  if (!mPositionCurve.isOnCurve(t)) return;
  graphics::WorldLink* world = graphics::WorldLink::installed();
  if (world == nullptr) return;
  const SizableVector q = mOrientationCurve.evaluate(t);
  const SizableVector newPt = mPositionCurve.evaluate(t);
  if (newPt.getSize() != 3 || q.getSize() < 4) {
    ErrorLog::suspend(kSource, __LINE__, "newPt.getSize() == 3");
    return;
  }
  math::Quaternion rotation(math::Vector(q[0], q[1], q[2]), q[3]);
  // Blending the four components one by one does not keep the quaternion at length 1, so it is
  // normalised before it serves as a rotation.
  rotation.normalize();
  math::Matrix4 matrix;
  rotation.toMatrix4(matrix);
  math::Position position(matrix);
  position.setPoint(math::Point(newPt[0], newPt[1], newPt[2]));
  world->getCamera().setPosition(position);
}

bool CameraRailer::readRailText(const std::string& name, std::string& text) const {
  if (!leavesFolder(name)) {
    std::ifstream recorded(prefsPath(name), std::ios::binary);
    if (recorded) {
      std::ostringstream all;
      all << recorded.rdbuf();
      text = all.str();
      return true;
    }
  }
  PackedFile file;
  if (!file.open(name)) return false;
  const int size = file.size();
  text.assign(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) text.resize(static_cast<size_t>(file.read(&text[0], 1, size)));
  return true;
}

bool CameraRailer::loadRail(const std::string& name) {
  const std::string n = underscored(name);
  // Recording goes on after the loaded keyframes: the output file is not
  // replaced again.
  const bool wasLooping = mOrientationCurve.isLooping();
  if (wasLooping) setLooping(false);
  // The old rail goes before the file is opened, so a failed load leaves no rail at all.
  clearRail();
  std::string text;
  bool loaded = readRailText(n, text);
  if (loaded) {
    std::istringstream lines(text);
    std::string line;
    bool first = true;
    float base = 0;
    float previousTime = 0;
    math::Quaternion previous;
    while (std::getline(lines, line)) {
      if (line.size() > kLongestLine) line.resize(kLongestLine);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      float time, px, py, pz, fx, fy, fz, ux, uy, uz;
      const int read = std::sscanf(line.c_str(), kKeyframeFormat, &time, &px, &py, &pz, &fx, &fy, &fz, &ux, &uy, &uz);
      const math::Vector forward(fx, fy, fz);
      // A forward vector this short gives no direction to build a frame from. The negated
      // comparison also turns away a length that is not a number. A bad line is skipped, and the
      // load goes on and can still succeed.
      if (read != kKeyframeNumbers || !(forward.length() > kShortestForward)) {
        ErrorLog::printError("ERROR reading rail file, got invalid line: \"%s\"\n", line.c_str());
        continue;
      }
      // Times count from the first valid line, so 12.5 and 14 become 0 and 1.5. Equal times pass;
      // only a step back fails the load.
      if (first) base = time;
      const float keyTime = time - base;
      if (!first && keyTime < previousTime) {
        ErrorLog::printError(
            "CameraRailer::loadRail(): Rail file \"%s\" has discontinuous times (time goes backwards during the "
            "rail).\n",
            n.c_str());
        clearRail();
        if (wasLooping) setLooping(true);
        return false;
      }
      mPositionCurve.addPoint(SizableVector{px, py, pz}, keyTime);
      const math::Position frame(math::Point(0, 0, 0), forward, math::Vector(ux, uy, uz));
      math::Quaternion q{math::Matrix3(frame)};
      if (!first) {
        const float dx = previous.x - q.x, dy = previous.y - q.y, dz = previous.z - q.z, dw = previous.w - q.w;
        const float sx = previous.x + q.x, sy = previous.y + q.y, sz = previous.z + q.z, sw = previous.w + q.w;
        // q and -q are the same rotation, but a spline between opposite signs would swing the long
        // way round. The sign nearer the previous key is taken: after (0, 0, 0, 1), the key (0, 0,
        // 0, -1) has squared difference 4 and squared sum 0, so it is negated.
        if (dx * dx + dy * dy + dz * dz + dw * dw > sx * sx + sy * sy + sz * sz + sw * sw) {
          q = math::Quaternion(math::Vector(-q.x, -q.y, -q.z), -q.w);
        }
      }
      mOrientationCurve.addPoint(SizableVector{q.x, q.y, q.z, q.w}, keyTime);
      previous = q;
      previousTime = keyTime;
      first = false;
    }
  }
  if (wasLooping) setLooping(true);
  return loaded;
}

void CameraRailer::setRailFile(const std::string& name) {
  // An open file belongs to the current name; closing it here makes the next writeKeyframe start
  // the new file instead of appending to the old one.
  mRailFile.reset();
  mStartTime = graphics::engineClock().getGraphicsTime();
  mRailFileName = underscored(name + kRailExtension);
}

std::string CameraRailer::getRailPath() const {
  if (mRailFileName.empty() || leavesFolder(mRailFileName)) return std::string();
  // A name that begins with "/" still goes below the preferences directory.
  size_t start = 0;
  while (start < mRailFileName.size() && mRailFileName[start] == '/') ++start;
  return prefsPath(mRailFileName.substr(start));
}

bool CameraRailer::startFile(const std::string& text) {
  const std::string path = getRailPath();
  std::string reason;
  if (!makeFolders(path, reason)) {
    reportWriteFailure(path, reason);
    return false;
  }
  int failure = 0;
  if (vesk_replacefile(path, text, failure) != kReplaceDone) {
    reportWriteFailure(path, std::strerror(failure));
    return false;
  }
  // Opened after the replacement, so that the handle refers to the new file. mRailFile is set only
  // once every step has worked; until then the next keyframe starts the file afresh.
  FILE* file = std::fopen(path.c_str(), "a");
  if (file == nullptr) {
    reportWriteFailure(path, std::strerror(errno));
    return false;
  }
  mRailFile = std::shared_ptr<FILE>(file, [](FILE* f) { std::fclose(f); });
  return true;
}

bool CameraRailer::writeKeyframe() {
  graphics::WorldLink* world = graphics::WorldLink::installed();
  if (mRailFileName.empty() || world == nullptr) {
    ErrorLog::printError("CameraRailer::writeKeyframe(): no rail file name yet (no scenario has started).\n");
    return false;
  }
  const std::string path = getRailPath();
  if (path.empty()) {
    reportWriteFailure(mRailFileName, "the name leaves the preferences directory");
    return false;
  }
  const std::string line = keyframeLine(recordingTime(), world->getCamera());
  if (!mRailFile) return startFile(line);
  FILE* file = mRailFile.get();
  if (std::fputs(line.c_str(), file) < 0 || std::fflush(file) != 0) {
    reportWriteFailure(path, std::strerror(errno));
    // The handle stays open with its error flag cleared, so a later keyframe can try again.
    std::clearerr(file);
    return false;
  }
  return true;
}

bool CameraRailer::clearRailFile() {
  if (!mRailFile) return true;
  mRailFile.reset();
  return startFile(std::string());
}
