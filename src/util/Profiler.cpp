/*
 * Times nested calls with two stacks that grow and shrink together: one holds the open calls, the
 * other the time spent in each one's finished children. Closing a call books its figures by name
 * and charges its span to the caller beneath it, which is how own time is separated from total
 * time.
 */
#include "util/Profiler.h"

#include "util/ErrorLog.h"
#include "util/SlowableClock.h"

#include <algorithm>
#include <vector>

Profiler* Profiler::getInstance() {
  static Profiler* const instance =
      new Profiler([] { return static_cast<long>(SlowableClock::getInstance()->getMillisecondsSinceStart()); });
  return instance;
}

Profiler::Profiler(Clock clock) : mClock(std::move(clock)) {}

long Profiler::valueOf(const std::map<std::string, long>& table, const std::string& name) {
  auto it = table.find(name);
  // A lookup by find adds no entry, so asking for an unknown name yields 0 and leaves the report
  // unchanged.
  return it == table.end() ? 0 : it->second;
}

void Profiler::begin(const std::string& name) {
  const long now = mClock();
  mCallStack.push_back(ProfilerEntry{name, now});
  mChildTimes.push_back(0);
}

void Profiler::end(const std::string& name) {
  const long now = mClock();
  if (mCallStack.empty()) {
    ErrorLog::suspend(__FILE__, __LINE__, "\"Profiler end without a matching begin: " + name + "\" == 0");
    return;
  }
  const ProfilerEntry entry = mCallStack.back();
  if (entry.name != name) {
    ErrorLog::suspend(__FILE__, __LINE__,
                      "\"Your Profiler begin and end calls are mismatched... make sure the function names are "
                      "identical (it is case sensitive)... step in to find where you're dying.\" == 0");
  }
  const long elapsed = now - entry.start;
  mCallStack.pop_back();
  mTotalTime[name] += elapsed;
  const long child = mChildTimes.back();
  mChildTimes.pop_back();
  // If A begins at 0 and B runs from 10 to 30 with its bookkeeping done at 31, B owns 20 and A is
  // charged 21; A ending at 50 has total 50 and own 29.
  mOwnTime[name] += elapsed - child;
  mCallCount[name] += 1;
  // The caller's own time leaves out this call and its bookkeeping.
  const long later = mClock();
  if (!mChildTimes.empty()) mChildTimes.back() += later - entry.start;
}

void Profiler::report() {
  // The map is ordered by name, so the pairs are copied out to be sorted by time.
  std::vector<std::pair<std::string, long>> byOwnTime(mOwnTime.begin(), mOwnTime.end());
  // Names come in byte order from the map; a stable sort keeps it for ties.
  std::stable_sort(byOwnTime.begin(), byOwnTime.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& entry : byOwnTime) {
    ErrorLog::printError(
        "Spent %10.10ld milliseconds (%10.10ld milliseconds counting child times) in %ld calls of function %s\n",
        entry.second, getTotalTime(entry.first), getCallCount(entry.first), entry.first.c_str());
  }
}

void Profiler::reset() {
  mTotalTime.clear();
  mOwnTime.clear();
  mCallCount.clear();
}
