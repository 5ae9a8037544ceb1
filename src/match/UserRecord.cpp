/*
 * Holds the logged-in player's named values in four maps, one per type, and keeps them in a text
 * file per user: a header line, then the int, float, bool and string sections, each a count line
 * followed by "name value" lines. Choosing a user saves the earlier one, empties the maps and
 * splits the new file into lines, which the section loaders consume in the order of writing, with
 * mLoadNext as their shared position. Lines that cannot be read are skipped and set mLoadDamaged.
 * Setters and getters work only while a user is logged in, and a change reaches the disk at the
 * next save.
 */
#include "match/UserRecord.h"

#include "assets/AssetTree.h"
#include "assets/PackedFile.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "language/ICECompiler.h"
#include "util/ErrorLog.h"
#include "util/NameTable.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
#include "util/linux/vesk_keepcopy.h"
#include "util/linux/vesk_paths.h"
#include "util/linux/vesk_replacefile.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

namespace {

// Owned here: getInstance() creates it on first use, and destroyInstance() deletes it, which saves
// the current user through the destructor.
UserRecord* gInstance = nullptr;

const char* const kChassis[] = {"Vehicles/HoverS", "Vehicles/HoverM", "Vehicles/HoverL",
                                "Vehicles/WheelS", "Vehicles/WheelM", "Vehicles/WheelL",
                                "Vehicles/TreadS", "Vehicles/TreadM", "Vehicles/TreadL"};

// Full record names, with the prefix that ScenarioGroup puts before a path, so its
// loadCompletion() finds both scenarios completed.
const char* const kCompletedTestingGrounds[] = {"ScenarioCompleted-Scenarios/s_TestingGround.vmf",
                                                "ScenarioCompleted-Scenarios/s_TestingGround2.vmf"};

bool endsWith(const std::string& text, const std::string& end) {
  // The size test comes first because the subtraction would wrap around for a text shorter than
  // the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The scan of one record line of each type, with the file's widths.
bool scanRecord(const std::string& line, std::string& name, int32_t& value) {
  // One byte more than the scan width, for the terminator. A name of 201 to 255 characters is read
  // whole, so that isOneWord() can refuse it instead of meeting a shortened one.
  char buffer[256];
  long long number = 0;
  if (std::sscanf(line.c_str(), "%255s %lld", buffer, &number) != 2) return false;
  name = buffer;
  // Clamped because a plain cast would change the number: 3000000000 becomes 2147483647.
  value = static_cast<int32_t>(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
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
  // The writer puts 1 or 0, but a number other than 0 also reads as true.
  value = number != 0;
  return true;
}
bool scanRecord(const std::string& line, std::string& name, std::string& value) {
  char first[256];
  char second[256];
  // The scan ends a value at the first blank: "red car" would come back as "red", which is why
  // setStringRecord() refuses such a value.
  if (std::sscanf(line.c_str(), "%255s %255s", first, second) != 2) return false;
  name = first;
  value = second;
  return true;
}

// A null byte ends a line too, so no line text holds one and c_str() shows the whole line to
// sscanf.
bool isLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A count line as the writer puts it: one whole number and nothing else.
// A number beyond the int range reads as the nearest end of it, a count
// no section can have.
bool scanCount(const std::string& line, long long& count) {
  size_t at = 0;
  while (at < line.size() && isBlank(line[at])) ++at;
  bool negative = false;
  if (at < line.size() && (line[at] == '-' || line[at] == '+')) negative = line[at++] == '-';
  const size_t digits = at;
  long long number = 0;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
    // Capped at 2147483648 in every round, so the product cannot overflow however many digits the
    // line has.
    number = std::min<long long>(number * 10 + (line[at] - '0'), static_cast<long long>(INT32_MAX) + 1);
  }
  // An empty line or a lone sign has no digits and is no count.
  if (at == digits) return false;
  while (at < line.size() && isBlank(line[at])) ++at;
  // Anything left after the blanks makes it a record line: "12 " is a count, "12 5" is not.
  if (at != line.size()) return false;
  count = negative ? -number : number;
  return true;
}

// A name or string value the file keeps as one word: not empty, at most
// 200 characters, and nothing the reader takes for a blank or a line end.
bool isOneWord(const std::string& text) {
  if (text.empty() || text.size() > UserRecord::kMaxRecordText) return false;
  // The cast is needed because isspace() is undefined for negative values, which a plain char
  // above 127 may have.
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return c == '\0' || std::isspace(static_cast<unsigned char>(c)); });
}

// Numbers always fit a line beside a name of 200 characters; strings are
// the values that must be checked.
template <class T>
bool keepsValue(const std::string&, const T&) {
  return true;
}
bool keepsValue(const std::string& name, const std::string& value) {
  return isOneWord(value) && UserRecord::fitsOneLine(name, value);
}

void appendRecord(std::string& out, const std::string& name, int32_t value) {
  out += name + " " + std::to_string(value) + "\n";
}
void appendRecord(std::string& out, const std::string& name, float value) {
  char buffer[64];
  // Six decimals are kept, so 0.0000001 is written as 0.000000 and reads back as zero. The largest
  // float takes 39 digits before the point, which fits the buffer.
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
  // An empty map still writes its "0" line: sections have no names in the file, and the reader
  // tells them apart by order alone.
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
    // Leaves as soon as the limit is passed, so a huge file is not taken into memory; the caller
    // knows it by the size of bytes.
    if (static_cast<long>(bytes.size()) > limit) break;
  }
  std::fclose(file);
  return true;
}

}  // namespace

bool UserRecord::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  // Names that differ only in case are equivalent here, so a map in this order keeps one record
  // for "Ver" and "ver".
  return compareStringsNoCase(a, b) < 0;
}

UserRecord* UserRecord::getInstance() {
  if (gInstance == nullptr) {
    // The folder is made before the constructor, whose findUsers() reads it.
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
  // The name becomes part of a file name as it stands, so it passes only when makeIdentifier()
  // would leave it unchanged.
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
  // The set gives a sorted list, whatever order readdir() returns the files in.
  std::set<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string file = entry->d_name;
      // A file called by the extension alone would give an empty user name.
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
  // When no user file is found, the list and the current user stay as they were.
  if (names.empty()) return;
  mUsers.assign(names.begin(), names.end());
  mCurrentUser.clear();
}

bool UserRecord::login(const std::string& userName) {
  // Tested before anything is saved or cleared, so a bad name leaves the present user logged in.
  if (!isValidUserName(userName)) {
    ErrorLog::printError("UserRecord::login(%s): not a valid user name, nobody was logged in.\n", userName.c_str());
    return false;
  }
  // The player logging in again whose records could not be written keeps
  // them: read back from the disk they would be lost.
  if (!saveCurrentUser() && isLoggedIn() && !mSaveFailure.empty() &&
      compareStringsNoCase(mCurrentUser, userName) == 0) {
    return true;
  }
  for (size_t index = 0; index < mUsers.size(); ++index) {
    // Case is ignored, so "PLAYER" opens the records of an existing "player" instead of starting a
    // second user.
    if (compareStringsNoCase(mUsers[index], userName) == 0) return selectUser(static_cast<int>(index));
  }
  newUser(userName);
  return true;
}

bool UserRecord::selectUser(int index) {
  if (index < 0 || index >= static_cast<int>(mUsers.size())) return false;
  // Must come before the name changes: the save takes its file name from mCurrentUser, and the
  // other order would write the earlier player's records into this user's file.
  logout();
  mCurrentUser = mUsers[static_cast<size_t>(index)];
  loadCurrentUser();
  return true;
}

void UserRecord::logout() {
  // The save needs both the name and the records, which the next two steps drop.
  saveCurrentUser();
  mCurrentUser.clear();
  clearRecords();
}

void UserRecord::newUser(const std::string& userName) {
  // Set before upgradeRecords(), whose setters refuse while nobody is logged in. No file is
  // written here; the new user's first one comes with the next save.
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

bool UserRecord::isKeepableText(const std::string& text) { return isOneWord(text); }

bool UserRecord::fitsOneLine(const std::string& name, const std::string& value) {
  // The 1 is the blank between them: a name of 5 characters and a value of 20 take 26.
  // splitLines() marks a longer line as too long, and loadSection() would then skip the record.
  return name.size() + 1 + value.size() <= kMaxLine;
}

bool UserRecord::checkRecordName(const char* setter, const std::string& name) const {
  if (isKeepableText(name)) return true;
  ErrorLog::printError("UserRecord::%s(%s): not a record name the user file can keep.\n", setter, name.c_str());
  return false;
}

bool UserRecord::setIntRecord(const std::string& name, int32_t value) {
  if (!isLoggedIn() || !checkRecordName("setIntRecord", name)) return false;
  // Like the other setters, this changes the map alone and replaces an earlier value of the same
  // name.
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
  // Checked apart from the value itself, because two texts that each pass isKeepableText() can
  // still be too long together.
  if (!fitsOneLine(name, value)) {
    ErrorLog::printError("UserRecord::setStringRecord(%s): name and value are longer together than a line of the "
                         "user file (%zu characters); not kept.\n",
                         name.c_str(), kMaxLine);
    return false;
  }
  mStringRecords[name] = value;
  return true;
}

namespace {
template <class T>
bool getFrom(const UserRecord::RecordMap<T>& records, bool loggedIn, const std::string& name, T& value) {
  // On failure value is left untouched, here and when the name is not found, so a caller's preset
  // default survives.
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
  // The folder constant is joined on directly, so it must bring its own closing slash.
  return std::string(kUsersDirectory) + mCurrentUser + "." + kExtension;
}

bool UserRecord::saveCurrentUser() {
  // False means nobody is logged in as well as a failed write; login() tells the two apart with
  // isLoggedIn() and mSaveFailure.
  if (!isLoggedIn()) return false;
  return saveCurrent(getCurrentUserFileName());
}

std::string UserRecord::saveText() const {
  std::string text;
  // This order is the file format: loadCurrent() reads the sections in the same one, and the
  // strings must stay last because their loader reads to the end of the file.
  saveHeader(text);
  saveIntRecords(text);
  saveFloatRecords(text);
  saveBoolRecords(text);
  saveStringRecords(text);
  return text;
}

void UserRecord::saveHeader(std::string& text) const { text += std::string(kHeader) + "\n"; }
void UserRecord::saveIntRecords(std::string& text) const { appendSection(text, mIntRecords); }
void UserRecord::saveFloatRecords(std::string& text) const { appendSection(text, mFloatRecords); }
void UserRecord::saveBoolRecords(std::string& text) const { appendSection(text, mBoolRecords); }
void UserRecord::saveStringRecords(std::string& text) const { appendSection(text, mStringRecords); }

bool UserRecord::saveCurrent(const std::string& relativeName) {
  int error = 0;
  const int result = vesk_replacefile(fullPath(relativeName), saveText(), error);
  if (result == kReplaceDone) {
    // Forgetting the failure lets a later one be shown again, even with the same text.
    mSaveFailure.clear();
    return true;
  }
  const char* reason = std::strerror(error);
  if (result == kReplaceCreateFailed) {
    ErrorLog::printError("UserRecord::saveCurrent(%s): Couldn't open file for writing. %s.\n", relativeName.c_str(),
                         reason);
  } else {
    ErrorLog::printError("UserRecord::saveCurrent(%s): Couldn't write the file: %s; the old file is kept.\n",
                         relativeName.c_str(), reason);
  }
  const std::string told = XMsg("CANTSAVEUSER", xarg("name", mCurrentUser), xarg("reason", reason)).str();
  // The player is told once per failure text, not at every save that fails the same way. The kept
  // text also tells login() that the records exist only in memory.
  if (told != mSaveFailure) {
    EventDispatcher::addEvent(
        Event(EvDoDisplayConsoleString, std::string(), std::string(), 0, 0, kConsoleLineFailure, 0, 0.0f, told));
  }
  mSaveFailure = told;
  return false;
}

void UserRecord::loadCurrentUser() {
  mLoadDamaged = false;
  if (!isLoggedIn()) return;
  const std::string relative = getCurrentUserFileName();
  const std::string path = fullPath(relative);
  std::string bytes;
  // A file that cannot be opened is logged but not counted as damaged; the maps stay empty, as
  // logout() left them.
  if (!readBounded(path, kMaxFileSize, bytes)) {
    ErrorLog::printError("UserRecord::loadCurrentUser(): Couldn't open file %s for reading.\n", relative.c_str());
    return;
  }
  if (static_cast<long>(bytes.size()) > kMaxFileSize) {
    ErrorLog::printError("UserRecord::loadCurrentUser(): %s is larger than 1 MiB; not read.\n", relative.c_str());
    mLoadDamaged = true;
  } else {
    loadCurrent(bytes);
  }
  if (!mLoadDamaged) return;
  // Called before any later save, since that save replaces the file at this path with what could
  // be read.
  vesk_keepdamagedcopy(path, "UserRecord::loadCurrent", relative, relative);
}

void UserRecord::splitLines(const std::string& text) {
  mLoadLines.clear();
  mLoadNext = 0;
  int number = 1;
  size_t at = 0;
  // Each round stores one line and then passes its line ends. "a\r\n\r\nb" gives two lines,
  // numbered 1 and 3, so messages name the line an editor shows. A text that begins with a line
  // end yields an empty first line, which is no header.
  while (at < text.size()) {
    size_t end = at;
    while (end < text.size() && !isLineEnd(text[end])) ++end;
    FileLine line;
    line.number = number;
    // The flag matters as much as the cut: without it the shortened text could pass for a whole
    // record or count.
    line.tooLong = end - at > kMaxLine;
    line.text = text.substr(at, line.tooLong ? kMaxLine : end - at);
    mLoadLines.push_back(std::move(line));
    // Runs of line ends are passed over; a line feed, or a carriage return
    // without one, starts a new line of the file's numbering.
    for (at = end; at < text.size() && isLineEnd(text[at]); ++at) {
      if (text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'))) ++number;
    }
  }
}

bool UserRecord::isCountLine(size_t index) const {
  long long count = 0;
  return !mLoadLines[index].tooLong && scanCount(mLoadLines[index].text, count);
}

void UserRecord::noteDamage(const char* format, ...) {
  // Set before the log is asked, so damage counts even when error messages are off.
  mLoadDamaged = true;
  if (!ErrorLog::isEnabled('e')) return;
  va_list args;
  va_start(args, format);
  const std::string text = ErrorLog::vformatString(format, args);
  va_end(args);
  // The text may quote lines of the file, so it goes in as an argument; a percent sign in it would
  // otherwise be read as a format.
  ErrorLog::printError("%s", text.c_str());
}

bool UserRecord::loadHeader() {
  if (mLoadLines.empty() || mLoadLines[0].tooLong || mLoadLines[0].text != kHeader) return false;
  // The sections begin on the line after the header, and each loadSection() call moves on from
  // there.
  mLoadNext = 1;
  return true;
}

// A section is its count line and the record lines up to the next count
// line (the last one: up to the end of the file). The count is believed
// when the line after the counted ones starts the next section, so that a
// record line damaged into a bare number inside the section is skipped
// rather than taken for the next count.
template <class T>
void UserRecord::loadSection(const char* reader, RecordMap<T>& records, bool last) {
  const size_t total = mLoadLines.size();
  // Reached when the file was cut short; the remaining sections each note it and stay empty.
  if (mLoadNext >= total) {
    noteDamage("UserRecord::%s: the file ends before the section's count; the section is empty.\n", reader);
    return;
  }
  long long count = -1;
  const FileLine& first = mLoadLines[mLoadNext];
  const bool counted = !first.tooLong && scanCount(first.text, count);
  if (!counted) {
    noteDamage("UserRecord::%s: Error reading line: %s (line %d is no count; reading on to the next count)\n",
               reader, first.text.c_str(), first.number);
  }
  // A line that is no count may still be a record whose count line was lost, so it is read as the
  // first one.
  const size_t begin = counted ? mLoadNext + 1 : mLoadNext;
  size_t end = begin;
  bool believed = false;
  // begin is at most total, so the difference cannot wrap, and a negative count or one beyond the
  // end of the file is never used as an index.
  if (counted && count >= 0 && static_cast<unsigned long long>(count) <= total - begin) {
    end = begin + static_cast<size_t>(count);
    believed = last ? end == total : end == total || isCountLine(end);
  }
  if (!believed) {
    // Falls back to searching for the next count line. With the lines "1", "a 1", "b 2", "0" the
    // count 1 would end at "b 2", which is no count, so the search runs on to "0" and both records
    // are read.
    end = begin;
    while (end < total && (last || !isCountLine(end))) ++end;
    // A first line that was no count has been noted above already.
    if (counted) {
      noteDamage("UserRecord::%s: the count %lld on line %d does not match the %zu record lines that follow; "
                 "all of them are read.\n",
                 reader, count, first.number, end - begin);
    }
  }
  for (size_t index = begin; index < end; ++index) {
    const FileLine& line = mLoadLines[index];
    std::string name;
    T value{};
    // The same limits the setters apply, so a damaged file brings in no record that the next save
    // could not write back readably.
    if (!line.tooLong && scanRecord(line.text, name, value) && isKeepableText(name) &&
        keepsValue(name, value)) {
      // A name that occurs twice keeps the value of the later line.
      records[name] = value;
    } else {
      noteDamage("UserRecord::%s: Error reading line %s, skipping it (line %d).\n", reader, line.text.c_str(),
                 line.number);
    }
  }
  // Now at the next section's count line, or at the end of the file.
  mLoadNext = end;
}

void UserRecord::loadIntRecords() { loadSection("loadIntRecords", mIntRecords, false); }
void UserRecord::loadFloatRecords() { loadSection("loadFloatRecords", mFloatRecords, false); }
void UserRecord::loadBoolRecords() { loadSection("loadBoolRecords", mBoolRecords, false); }
void UserRecord::loadStringRecords() { loadSection("loadStringRecords", mStringRecords, true); }

bool UserRecord::loadCurrent(const std::string& text) {
  // The maps are not emptied here: records read are added to what they hold, so selectUser()
  // clears them first through logout().
  splitLines(text);
  mLoadDamaged = false;
  const bool isUserFile = loadHeader();
  if (isUserFile) {
    loadIntRecords();
    loadFloatRecords();
    loadBoolRecords();
    loadStringRecords();
  }
  // The lines are needed by the loaders alone and are released whether or not the header was
  // right.
  mLoadLines.clear();
  if (!isUserFile) {
    mLoadDamaged = true;
    ErrorLog::printError("UserRecord::loadCurrent: Error loading header.\n");
    return false;
  }
  int32_t version = 0;
  // The version is an ordinary int record. A file without it counts as version 0 and goes through
  // every upgrade step; version 1 gets the later step only, and a higher one none.
  if (!getIntRecord("ver", version)) version = 0;
  if (version <= 1) upgradeRecords(version, kRecordVersion);
  return true;
}

void UserRecord::getChassisList(std::vector<std::string>& chassis) {
  chassis.assign(std::begin(kChassis), std::end(kChassis));
}

bool UserRecord::isChassisName(const std::string& chassis) {
  // "<folder>/.../<chassis>", relative to the game folder: each part a name
  // of letters, digits and '_' that does not start with a digit, so that no
  // part is empty, "..", or anything but a name.
  if (chassis.empty()) return false;
  bool partStart = true;
  for (char c : chassis) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '/') {
      // A slash at the start of a part means the part before it is empty, as in "/HoverS" or
      // "Vehicles//HoverS".
      if (partStart) return false;
      partStart = true;
      continue;
    }
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (u >= 128 || !(letter || digit) || (partStart && digit)) return false;
    partStart = false;
  }
  // Still at the start of a part means the text ended in a slash, as "Vehicles/" does.
  return !partStart;
}

bool UserRecord::grantChassis(const std::string& chassis) {
  if (!isChassisName(chassis)) {
    ErrorLog::printError("UserRecord::grantChassis(): %s is no chassis of the game folder; nothing granted\n",
                         printableText(chassis).c_str());
    return false;
  }
  std::vector<std::string> earlier;
  for (int number = 1;; ++number) {
    std::string value;
    // The chassis records are numbered from 1 without gaps; the first missing number ends the
    // list.
    if (!getStringRecord(kChassisRecord + std::to_string(number), value)) break;
    // A chassis already held keeps its place in the list, and the grant counts as done.
    if (sameNameIgnoringCase(value, chassis)) {
      if (ErrorLog::isEnabled('e')) {
        // Named after the grant players and scripts call (the vehicle screen's).
        ErrorLog::printString("VehicleScreenManager::grantNewChassis(" + chassis + "): duplicate name, no change");
      }
      return true;
    }
    earlier.push_back(value);
  }
  // The new chassis takes number 1 and the others move up by one: with X and Y held, granting Z
  // gives Z, X, Y. The old values were all collected first because each write replaces the next
  // one's predecessor.
  setStringRecord(std::string(kChassisRecord) + "1", chassis);
  for (size_t index = 0; index < earlier.size(); ++index) {
    setStringRecord(kChassisRecord + std::to_string(index + 2), earlier[index]);
  }
  return true;
}

void UserRecord::upgradeRecords(int fromVersion, int toVersion) {
  // The steps build on each other: version 0 runs this one and the next, version 1 only the next.
  if (fromVersion < 1) {
    std::set<std::string> scenarios;
    AssetTree::getInstance()->findMatchingFiles("Scenarios", "vmf", scenarios);
    int number = 1;
    for (const std::string& path : scenarios) {
      // Skipped before the number is raised, so leaving out the final scenario makes no gap in the
      // numbering.
      if (compareStringsNoCase(path, kFinalScenario) == 0) continue;
      setStringRecord("scen" + std::to_string(number++), path);
    }
    std::vector<std::string> chassis;
    getChassisList(chassis);
    for (size_t index = 0; index < chassis.size(); ++index) {
      setStringRecord(kChassisRecord + std::to_string(index + 1), chassis[index]);
    }
  }
  if (fromVersion <= 1) {
    for (const char* record : kCompletedTestingGrounds) setBoolRecord(record, true);
    setIntRecord("ID", static_cast<int32_t>(std::rand()));
  }
  // Stored last, as the version the records now have; loadCurrent() reads it back to decide
  // whether to upgrade again.
  setIntRecord("ver", toVersion);
}
