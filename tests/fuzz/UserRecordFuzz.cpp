// A user file: the bytes are the file of the user "fuzz" in a fresh
// preferences folder. The user is logged in, and what was read must keep
// the file's limits; then it is saved and read again until the records no
// longer change (a first read that failed runs the upgrade on the second),
// and that fixed point must come back from its own file unchanged.

#include "FuzzSupport.h"

#include "match/UserRecord.h"
#include "util/linux/vesk_paths.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kUser = "fuzz";

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "user_record: %s\n", what);
  std::abort();
}

bool keepable(const std::string& text) {
  return !text.empty() && text.size() <= UserRecord::kMaxLine &&
         text.find_first_of(std::string(" \t\r\n\0", 5)) == std::string::npos;
}

template <class Map>
void checkNames(const Map& records) {
  for (const auto& record : records) {
    if (!keepable(record.first)) fail("a record name the file cannot hold");
  }
}

bool sameFloats(const UserRecord::RecordMap<float>& a, const UserRecord::RecordMap<float>& b) {
  if (a.size() != b.size()) return false;
  for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
    if (x->first != y->first) return false;
    if (!(x->second == y->second || (std::isnan(x->second) && std::isnan(y->second)))) return false;
  }
  return true;
}

bool sameRecords(const UserRecord& a, const UserRecord& b) {
  return a.intRecords() == b.intRecords() && sameFloats(a.floatRecords(), b.floatRecords()) &&
         a.boolRecords() == b.boolRecords() && a.stringRecords() == b.stringRecords();
}

// Saves the records held and logs the user in again from that file.
void reload(UserRecord& users) {
  if (!users.saveCurrentUser()) fail("the records could not be saved");
  users.logout();
  if (!users.login(kUser)) fail("the user could not log in again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  const std::string folder = std::string(vesk_getprefsdir()) + "/Users";
  ::mkdir(folder.c_str(), 0700);
  const std::string path = folder + "/" + kUser + ".usr";
  std::remove((path + ".bad").c_str());
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) fail("the scratch user file could not be written");
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  UserRecord first;
  if (!first.login(kUser)) fail("the listed user could not log in");
  if (!first.intRecords().empty() || !first.stringRecords().empty()) qvfuzz::reachedReader();
  checkNames(first.intRecords());
  checkNames(first.floatRecords());
  checkNames(first.boolRecords());
  checkNames(first.stringRecords());
  for (const auto& record : first.stringRecords()) {
    if (!keepable(record.second)) fail("a string value the file cannot hold");
  }
  reload(first);
  reload(first);
  UserRecord second;
  second.login(kUser);
  if (!sameRecords(first, second)) fail("the saved records did not come back");
  second.logout();
  first.logout();
  return 0;
}
