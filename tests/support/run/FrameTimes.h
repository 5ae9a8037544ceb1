#ifndef QV_TESTS_SUPPORT_RUN_FRAMETIMES_H
#define QV_TESTS_SUPPORT_RUN_FRAMETIMES_H

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qvtest {

// The least and the middle of a run's timings (frames, steps); 0 for none.
// On a shared machine these say more than the mean, which also counts the
// timings another program's work stretched.
inline double lowest(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

inline double middle(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const auto half = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), half, values.end());
  return *half;
}

}  // namespace qvtest

#endif
