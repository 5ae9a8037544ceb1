#include "match/UserRecord.h"

#include "assets/AssetTree.h"
#include "assets/PackedFile.h"
#include "consoleqv/VehicleScreenManager.h"
#include "language/ICECompiler.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/linux/vesk_paths.h"
#include "util/linux/vesk_replacefile.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

UserRecord* gInstance = nullptr;

const char* const kCompletedTestingGrounds[] = {"ScenarioCompleted-Scenarios/s_TestingGround.vmf",
                                                "ScenarioCompleted-Scenarios/s_TestingGround2.vmf"};

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The scan of one record line of each type, with the file's widths.
bool scanRecord(const std::string& line, std::string& name, int32_t& value) {
  char buffer[256];
  int number = 0;
  if (std::sscanf(line.c_str(), "%255s %d", buffer, &number) != 2) return false;
  name = buffer;
  value = number;
  return true;
}
bool scanRecord(const std::string& line, std::string& name, float& value) {
  char buffer[256];
  if (std::sscanf(line.c_str(), "%255s %f", buffer, &value) != 2) return false;
  name = buffer;
  return true;
}
bool scanRecord(const std::string& line, std::string& name, bool& value) {
  int32_t number = 0;
  if (!scanRecord(line, name, number)) return false;
  value = number != 0;
  return true;
}
bool scanRecord(const std::string& line, std::string& name, std::string& value) {
  char first[256];
  char second[256];
  if (std::sscanf(line.c_str(), "%255s %255s", first, second) != 2) return false;
  name = first;
  value = second;
  return true;
}

void appendRecord(std::string& out, const std::string& name, int32_t value) {
  out += name + " " + std::to_string(value) + "\n";
}
void appendRecord(std::string& out, const std::string& name, float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
  out += name + " " + buffer + "\n";
}
void appendRecord(std::string& out, const std::string& name, bool value) {
  out += name + (value ? " 1\n" : " 0\n");
}
void appendRecord(std::string& out, const std::string& name, const std::string& value) {
  out += name + " " + value + "\n";
}

template <class T>
void appendSection(std::string& out, const UserRecord::RecordMap<T>& records) {
  out += std::to_string(records.size()) + "\n";
  for (const auto& record : records) appendRecord(out, record.first, record.second);
}

template <class T>
void visit(UserRecord::RecordMap<T>& records, const std::string& prefix, UserRecord::Functor<T>& functor) {
  for (auto it = records.lower_bound(prefix); it != records.end(); ++it) {
    const std::string piece = it->first.substr(0, prefix.size());
    if (piece.compare(prefix) > 0) break;
    functor(it->first, it->second);
  }
}

// Reads at most limit + 1 bytes of the file; false when it cannot be opened.
bool readBounded(const std::string& path, long limit, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bytes.clear();
  char buffer[8192];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
    if (static_cast<long>(bytes.size()) > limit) break;
  }
  std::fclose(file);
  return true;
}

bool copyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  int error = 0;
  return vesk_replacefile(to, bytes.str(), error) == kReplaceDone;
}

}  // namespace

bool UserRecord::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return compareStringsNoCase(a, b) < 0;
}

UserRecord* UserRecord::getInstance() {
  if (gInstance == nullptr) {
    PackedFile::makeUserDirectory(kUsersDirectory);
    gInstance = new UserRecord;
  }
  return gInstance;
}

void UserRecord::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

UserRecord::UserRecord() { findUsers(); }

UserRecord::~UserRecord() { saveCurrentUser(); }

bool UserRecord::isValidUserName(const std::string& name) {
  if (name.empty() || name.size() > kMaxUserNameLength) return false;
  std::string reduced = name;
  ICECompiler::makeIdentifier(reduced);
  return reduced == name;
}

std::string UserRecord::fullPath(const std::string& relativeName) {
  return std::string(vesk_getprefsdir()) + "/" + relativeName;
}

void UserRecord::findUsers() {
  const std::string folder = fullPath(kUsersDirectory);
  const std::string extension = std::string(".") + kExtension;
  std::set<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string file = entry->d_name;
      if (!endsWith(file, extension) || file.size() == extension.size()) continue;
      const std::string name = file.substr(0, file.size() - extension.size());
      if (!isValidUserName(name)) {
        ErrorLog::printError("UserRecord::findUsers(): %s%s is not a user's file; skipped.\n", kUsersDirectory,
                             file.c_str());
        continue;
      }
      names.insert(name);
    }
    ::closedir(dir);
  }
  if (names.empty()) return;
  mUsers.assign(names.begin(), names.end());
  mCurrentUser.clear();
}

bool UserRecord::login(const std::string& userName) {
  if (!isValidUserName(userName)) {
    ErrorLog::printError("UserRecord::login(%s): not a valid user name, nobody was logged in.\n", userName.c_str());
    return false;
  }
  saveCurrentUser();
  for (size_t index = 0; index < mUsers.size(); ++index) {
    if (compareStringsNoCase(mUsers[index], userName) == 0) return selectUser(static_cast<int>(index));
  }
  newUser(userName);
  return true;
}

bool UserRecord::selectUser(int index) {
  if (index < 0 || index >= static_cast<int>(mUsers.size())) return false;
  logout();
  mCurrentUser = mUsers[static_cast<size_t>(index)];
  loadCurrentUser();
  return true;
}

void UserRecord::logout() {
  saveCurrentUser();
  mCurrentUser.clear();
  clearRecords();
}

void UserRecord::newUser(const std::string& userName) {
  mCurrentUser = userName;
  clearRecords();
  upgradeRecords(0, kRecordVersion);
  mUsers.push_back(userName);
}

void UserRecord::clearRecords() {
  mIntRecords.clear();
  mFloatRecords.clear();
  mBoolRecords.clear();
  mStringRecords.clear();
}

bool UserRecord::isKeepableText(const std::string& text) {
  if (text.empty() || text.size() > kMaxRecordText) return false;
  return text.find_first_of(std::string(" \t\n\r\0", 5)) == std::string::npos;
}

bool UserRecord::checkRecordName(const char* setter, const std::string& name) const {
  if (isKeepableText(name)) return true;
  ErrorLog::printError("UserRecord::%s(%s): not a record name the user file can keep.\n", setter, name.c_str());
  return false;
}

bool UserRecord::setIntRecord(const std::string& name, int32_t value) {
  if (!isLoggedIn() || !checkRecordName("setIntRecord", name)) return false;
  mIntRecords[name] = value;
  return true;
}

bool UserRecord::setFloatRecord(const std::string& name, float value) {
  if (!isLoggedIn() || !checkRecordName("setFloatRecord", name)) return false;
  mFloatRecords[name] = value;
  return true;
}

bool UserRecord::setBoolRecord(const std::string& name, bool value) {
  if (!isLoggedIn() || !checkRecordName("setBoolRecord", name)) return false;
  mBoolRecords[name] = value;
  return true;
}

bool UserRecord::setStringRecord(const std::string& name, const std::string& value) {
  if (!isLoggedIn() || !checkRecordName("setStringRecord", name)) return false;
  if (!isKeepableText(value)) {
    ErrorLog::printError("UserRecord::setStringRecord(%s): not a value the user file can keep.\n", name.c_str());
    return false;
  }
  mStringRecords[name] = value;
  return true;
}

namespace {
template <class T>
bool getFrom(const UserRecord::RecordMap<T>& records, bool loggedIn, const std::string& name, T& value) {
  if (!loggedIn) return false;
  const auto found = records.find(name);
  if (found == records.end()) return false;
  value = found->second;
  return true;
}
}  // namespace

bool UserRecord::getIntRecord(const std::string& name, int32_t& value) const {
  return getFrom(mIntRecords, isLoggedIn(), name, value);
}
bool UserRecord::getFloatRecord(const std::string& name, float& value) const {
  return getFrom(mFloatRecords, isLoggedIn(), name, value);
}
bool UserRecord::getBoolRecord(const std::string& name, bool& value) const {
  return getFrom(mBoolRecords, isLoggedIn(), name, value);
}
bool UserRecord::getStringRecord(const std::string& name, std::string& value) const {
  return getFrom(mStringRecords, isLoggedIn(), name, value);
}

void UserRecord::forEachIntRecord(const std::string& prefix, Functor<int32_t>& functor) {
  visit(mIntRecords, prefix, functor);
}
void UserRecord::forEachFloatRecord(const std::string& prefix, Functor<float>& functor) {
  visit(mFloatRecords, prefix, functor);
}
void UserRecord::forEachBoolRecord(const std::string& prefix, Functor<bool>& functor) {
  visit(mBoolRecords, prefix, functor);
}
void UserRecord::forEachStringRecord(const std::string& prefix, Functor<std::string>& functor) {
  visit(mStringRecords, prefix, functor);
}

std::string UserRecord::getCurrentUserFileName() const {
  return std::string(kUsersDirectory) + mCurrentUser + "." + kExtension;
}

bool UserRecord::saveCurrentUser() {
  if (!isLoggedIn()) return false;
  return saveCurrent(getCurrentUserFileName());
}

std::string UserRecord::saveText() const {
  std::string text = std::string(kHeader) + "\n";
  appendSection(text, mIntRecords);
  appendSection(text, mFloatRecords);
  appendSection(text, mBoolRecords);
  appendSection(text, mStringRecords);
  return text;
}

bool UserRecord::saveCurrent(const std::string& relativeName) {
  int error = 0;
  if (vesk_replacefile(fullPath(relativeName), saveText(), error) != kReplaceDone) {
    ErrorLog::printError("UserRecord::saveCurrent(%s): Couldn't open file for writing.\n", relativeName.c_str());
    return false;
  }
  return true;
}

void UserRecord::loadCurrentUser() {
  if (!isLoggedIn()) return;
  const std::string relative = getCurrentUserFileName();
  const std::string path = fullPath(relative);
  std::string bytes;
  if (!readBounded(path, kMaxFileSize, bytes)) {
    ErrorLog::printError("UserRecord::loadCurrentUser(): Couldn't open file %s for reading.\n", relative.c_str());
    return;
  }
  bool damaged = false;
  if (static_cast<long>(bytes.size()) > kMaxFileSize) {
    ErrorLog::printError("UserRecord::loadCurrentUser(): %s is larger than 1 MiB; not read.\n", relative.c_str());
    damaged = true;
  } else {
    damaged = !loadCurrent(bytes) || mLoadDamaged;
  }
  if (damaged && copyFile(path, path + ".bad")) {
    ErrorLog::printError("UserRecord::loadCurrent: %s was damaged; kept a copy as %s.bad\n", relative.c_str(),
                         relative.c_str());
  }
}

bool UserRecord::readLine(std::string& line, bool& tooLong) {
  const std::string& text = *mLoadText;
  if (mLoadPosition >= text.size()) return false;
  auto isLineEnd = [](char c) { return c == '\n' || c == '\r' || c == '\0'; };
  size_t end = mLoadPosition;
  while (end < text.size() && !isLineEnd(text[end])) ++end;
  tooLong = end - mLoadPosition > kMaxLine;
  line = text.substr(mLoadPosition, tooLong ? kMaxLine : end - mLoadPosition);
  while (end < text.size() && isLineEnd(text[end])) ++end;
  mLoadPosition = end;
  return true;
}

bool UserRecord::loadHeader() {
  std::string line;
  bool tooLong = false;
  return readLine(line, tooLong) && !tooLong && line == kHeader;
}

template <class T>
bool UserRecord::loadSection(const char* reader, RecordMap<T>& records) {
  std::string line;
  bool tooLong = false;
  int count = 0;
  if (!readLine(line, tooLong) || tooLong || std::sscanf(line.c_str(), "%d", &count) != 1) {
    ErrorLog::printError("UserRecord::%s: Error reading line: %s\n", reader, line.c_str());
    return false;
  }
  for (int index = 0; index < count; ++index) {
    if (!readLine(line, tooLong)) return false;  // the file ended before the count
    std::string name;
    T value{};
    if (!tooLong && scanRecord(line, name, value)) {
      records[name] = value;
    } else {
      ErrorLog::printError("UserRecord::%s: Error reading line %s, skipping it.\n", reader, line.c_str());
      mLoadDamaged = true;
    }
  }
  return true;
}

bool UserRecord::loadCurrent(const std::string& text) {
  mLoadText = &text;
  mLoadPosition = 0;
  mLoadDamaged = false;
  const char* failure = nullptr;
  if (!loadHeader()) {
    failure = "header";
  } else if (!loadSection("loadIntRecords", mIntRecords)) {
    failure = "int records";
  } else if (!loadSection("loadFloatRecords", mFloatRecords)) {
    failure = "float records";
  } else if (!loadSection("loadBoolRecords", mBoolRecords)) {
    failure = "boolean records";
  } else if (!loadSection("loadStringRecords", mStringRecords)) {
    failure = "string records";
  }
  mLoadText = nullptr;
  if (failure != nullptr) {
    ErrorLog::printError("UserRecord::loadCurrent: Error loading %s.\n", failure);
    return false;
  }
  int32_t version = 0;
  if (!getIntRecord("ver", version)) version = 0;
  if (version <= 1) upgradeRecords(version, kRecordVersion);
  return true;
}

void UserRecord::upgradeRecords(int fromVersion, int toVersion) {
  if (fromVersion < 1) {
    std::set<std::string> scenarios;
    AssetTree::getInstance()->findMatchingFiles("Scenarios", "vmf", scenarios);
    int number = 1;
    for (const std::string& path : scenarios) {
      if (compareStringsNoCase(path, kFinalScenario) == 0) continue;
      setStringRecord("scen" + std::to_string(number++), path);
    }
    std::vector<std::string> chassis;
    VehicleScreenManager::getChassisList(chassis);
    for (size_t index = 0; index < chassis.size(); ++index) {
      setStringRecord("chas" + std::to_string(index + 1), chassis[index]);
    }
  }
  if (fromVersion <= 1) {
    for (const char* record : kCompletedTestingGrounds) setBoolRecord(record, true);
    setIntRecord("ID", static_cast<int32_t>(std::rand()));
  }
  setIntRecord("ver", toVersion);
}
