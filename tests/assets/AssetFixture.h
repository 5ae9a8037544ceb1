#ifndef QV_TESTS_ASSETS_ASSETFIXTURE_H
#define QV_TESTS_ASSETS_ASSETFIXTURE_H

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

using PakMembers = std::vector<std::pair<std::string, std::string>>;

// A test over game files: the data directory is a fresh temporary directory
// for the test's lifetime (the preferences directory is the test's own
// already), so the asset layer sees only what the test lays out.
class AssetTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  const std::string& prefs() const { return mPrefs; }
  const std::string& data() const { return mData; }

  // Writes base/relative, making the folders on the way; answers the path.
  static std::string put(const std::string& base, const std::string& relative, const std::string& contents);
  // A pak archive at base/relative made by the archive writer.
  static std::string putPak(const std::string& base, const std::string& relative, const PakMembers& members);
  static void setTime(const std::string& path, time_t time);
  // Overwrites bytes of a file in place.
  static void patch(const std::string& path, long offset, const std::string& bytes);
  static void patch32(const std::string& path, long offset, int32_t value);

private:
  std::string mPrefs;
  std::string mData;
};

}  // namespace qvtest

#endif
