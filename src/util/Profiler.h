#ifndef QV_UTIL_PROFILER_H
#define QV_UTIL_PROFILER_H

#include <deque>
#include <functional>
#include <map>
#include <string>

// One open call of the profiler: the function's name and when it began.
struct ProfilerEntry {
  std::string name;
  long start;
};

// Measures the wall-clock time named functions take. Code brackets a
// function with begin and end under its name; calls may nest. Per name the
// profiler keeps the call count, the total time (nested profiled calls
// included) and the own time (without them). The report lists the names,
// the largest own time first.
class Profiler {
public:
  // Milliseconds of real time.
  using Clock = std::function<long()>;

  // The profiler of the process, on the simulation clock's real
  // milliseconds since start; made on first use and never destroyed.
  static Profiler* getInstance();

  explicit Profiler(Clock clock);
  Profiler(const Profiler&) = delete;
  Profiler& operator=(const Profiler&) = delete;

  void begin(const std::string& name);
  // Closes the innermost call and books it under this name. A name that
  // differs from the call's is reported as an assertion; an end without
  // any open call is reported and changes nothing.
  void end(const std::string& name);
  // Writes one line per name through the error log's errors.
  void report();
  // Empties the statistics; open calls complete into the fresh ones.
  void reset();

  long getOwnTime(const std::string& name) const { return valueOf(mOwnTime, name); }
  long getTotalTime(const std::string& name) const { return valueOf(mTotalTime, name); }
  long getCallCount(const std::string& name) const { return valueOf(mCallCount, name); }

private:
  static long valueOf(const std::map<std::string, long>& table, const std::string& name);

  Clock mClock;
  std::deque<ProfilerEntry> mCallStack;
  std::deque<long> mChildTimes;
  std::map<std::string, long> mTotalTime;
  std::map<std::string, long> mOwnTime;
  std::map<std::string, long> mCallCount;
};

#endif
