// A user file: the bytes are the file of the user "fuzz" in a fresh
// preferences folder. The user is logged in, and what was read must keep
// the file's limits; a damaged file must have left a copy of itself. Then
// the round trip: the records are saved and the user logged in again, and
// that second load must find every record of the first with the value the
// file gave it.

#include "FuzzSupport.h"

#include "match/UserRecord.h"
#include "util/linux/vesk_paths.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kUser = "fuzz";

[[noreturn]] void fail(const char* what, const std::string& detail = std::string()) {
  std::fprintf(stderr, "user_record: %s %s\n", what, detail.c_str());
  std::abort();
}

bool keepable(const std::string& text) {
  return !text.empty() && text.size() <= UserRecord::kMaxRecordText &&
         text.find_first_of(std::string(" \t\v\f\r\n\0", 7)) == std::string::npos;
}

template <class Map>
void checkNames(const Map& records) {
  for (const auto& record : records) {
    if (!keepable(record.first)) fail("a record name the file cannot hold:", record.first);
  }
}

// A value as the file writes it: floats by their six decimals.
std::string shown(int32_t value) { return std::to_string(value); }
std::string shown(bool value) { return value ? "1" : "0"; }
std::string shown(const std::string& value) { return value; }
std::string shown(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
  return buffer;
}

template <class Map>
void checkKept(const Map& first, const Map& second) {
  for (const auto& record : first) {
    const auto found = second.find(record.first);
    if (found == second.end()) fail("a record was lost by the round trip:", record.first);
    if (found->first != record.first || shown(found->second) != shown(record.second)) {
      fail("a record came back changed:", record.first);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  const std::string folder = std::string(vesk_getprefsdir()) + "/Users";
  ::mkdir(folder.c_str(), 0700);
  const std::string path = folder + "/" + kUser + ".usr";
  const std::string copy = path + ".bad";
  std::remove(copy.c_str());
  const std::string input = qvfuzz::textOf(data, size);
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
    if (!keepable(record.second) || !UserRecord::fitsOneLine(record.first, record.second)) {
      fail("a string record the file cannot hold:", record.first);
    }
  }
  struct stat kept {};
  const bool copied = ::stat(copy.c_str(), &kept) == 0;
  if (first.wasDamaged() != copied) fail(copied ? "a copy of a sound file was kept" : "a damaged file left no copy");
  if (copied && qvfuzz::readFile(copy) != input) fail("the copy is not the file as it was");

  if (!first.saveCurrentUser()) fail("the records could not be saved");
  UserRecord second;
  if (!second.login(kUser)) fail("the user could not log in again");
  if (second.wasDamaged()) fail("the saved file reads as damaged");
  checkKept(first.intRecords(), second.intRecords());
  checkKept(first.floatRecords(), second.floatRecords());
  checkKept(first.boolRecords(), second.boolRecords());
  checkKept(first.stringRecords(), second.stringRecords());
  second.logout();
  first.logout();
  return 0;
}
