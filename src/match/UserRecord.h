#ifndef QV_MATCH_USERRECORD_H
#define QV_MATCH_USERRECORD_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The players that have logged in, and the records of the one logged in now:
// named int, float, bool and string values kept in one text file per user,
// "Users/<name>.usr" in the preferences directory. Record names, and user
// names in the list, compare without regard to case; a record keeps the
// spelling it was made with.
//
// The file: a header line "UserRecord", then an int, a float, a bool and a
// string section, each a count line and that many "name value" lines. It is
// read bounded (at most 1 MiB, lines of at most 255 characters) and written
// whole through a temporary file, so a failed save leaves the old file and
// the player is told why on the console line.
//
// A damaged file keeps every record that is still readable: a section runs
// to the next count line when its own count disagrees with the lines that
// follow, a bad line is skipped, each with its line number in the log, and
// the file as it was is copied to "<name>.usr.bad" before anything is saved
// over it.
class UserRecord {
public:
  // Applied to the records of one type; the value may be changed in place.
  template <class T>
  class Functor {
  public:
    virtual ~Functor() = default;
    virtual void operator()(std::string name, T& value) = 0;
  };

  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  template <class T>
  using RecordMap = std::map<std::string, T, NoCaseLess>;

  static constexpr const char* kUsersDirectory = "Users/";
  static constexpr const char* kExtension = "usr";
  static constexpr const char* kHeader = "UserRecord";
  static constexpr int kRecordVersion = 2;
  static constexpr size_t kMaxUserNameLength = 32;
  static constexpr size_t kMaxRecordText = 200;
  static constexpr size_t kMaxLine = 255;
  static constexpr long kMaxFileSize = 1024 * 1024;
  // The one scenario a new user is not offered; it is granted at the end.
  static constexpr const char* kFinalScenario = "Scenarios/S_FinalShowdown.vmf";

  // The nine chassis every new user holds, hover, wheeled and tracked, each
  // small to large, in place of what the list held.
  static void getChassisList(std::vector<std::string>& chassis);
  // Records the chassis first among the logged-in user's chassis records
  // ("chas1", "chas2", ...) unless recorded before, in any letter case, and
  // answers true; a text that is no chassis name is refused (logged, false)
  // and nothing is recorded.
  bool grantChassis(const std::string& chassis);
  // A chassis of the game folder by its path without extension: names of
  // letters, digits and '_' (no leading digit) joined by '/'
  // ("Vehicles/HoverM"); never absolute, never "..", no empty part.
  static bool isChassisName(const std::string& chassis);
  static constexpr const char* kChassisRecord = "chas";

  // Makes "Users/" in the preferences directory on the first call.
  static UserRecord* getInstance();
  // Saves the logged-in user and forgets the instance.
  static void destroyInstance();

  UserRecord();
  virtual ~UserRecord();
  UserRecord(const UserRecord&) = delete;
  UserRecord& operator=(const UserRecord&) = delete;

  // A name that can be a user: 1 to 32 characters, an ICE identifier.
  static bool isValidUserName(const std::string& name);

  const std::vector<std::string>& getUserNames() const { return mUsers; }
  const std::string& getCurrentUserName() const { return mCurrentUser; }
  bool isLoggedIn() const { return !mCurrentUser.empty(); }
  // Saves the user logged in so far, then logs in the listed user of that
  // name (any case) or makes a new one. False, changing nothing, for a name
  // that cannot be a user.
  bool login(const std::string& userName);
  bool selectUser(int index);
  void logout();
  void newUser(const std::string& userName);
  void clearRecords();
  void findUsers();

  bool setIntRecord(const std::string& name, int32_t value);
  bool setFloatRecord(const std::string& name, float value);
  bool setBoolRecord(const std::string& name, bool value);
  bool setStringRecord(const std::string& name, const std::string& value);
  bool getIntRecord(const std::string& name, int32_t& value) const;
  bool getFloatRecord(const std::string& name, float& value) const;
  bool getBoolRecord(const std::string& name, bool& value) const;
  bool getStringRecord(const std::string& name, std::string& value) const;
  bool setRecord(const std::string& name, int32_t value) { return setIntRecord(name, value); }
  bool setRecord(const std::string& name, float value) { return setFloatRecord(name, value); }
  bool setRecord(const std::string& name, bool value) { return setBoolRecord(name, value); }
  bool setRecord(const std::string& name, const std::string& value) { return setStringRecord(name, value); }
  bool getRecord(const std::string& name, int32_t& value) const { return getIntRecord(name, value); }
  bool getRecord(const std::string& name, float& value) const { return getFloatRecord(name, value); }
  bool getRecord(const std::string& name, bool& value) const { return getBoolRecord(name, value); }
  bool getRecord(const std::string& name, std::string& value) const { return getStringRecord(name, value); }

  // Calls the functor for the records from the prefix on, in map order,
  // until a name's first characters compare above the prefix.
  void forEachIntRecord(const std::string& prefix, Functor<int32_t>& functor);
  void forEachFloatRecord(const std::string& prefix, Functor<float>& functor);
  void forEachBoolRecord(const std::string& prefix, Functor<bool>& functor);
  void forEachStringRecord(const std::string& prefix, Functor<std::string>& functor);

  const RecordMap<int32_t>& intRecords() const { return mIntRecords; }
  const RecordMap<float>& floatRecords() const { return mFloatRecords; }
  const RecordMap<bool>& boolRecords() const { return mBoolRecords; }
  const RecordMap<std::string>& stringRecords() const { return mStringRecords; }

  // "Users/<name>.usr".
  std::string getCurrentUserFileName() const;
  // Where a relative name lies: below the preferences directory.
  static std::string fullPath(const std::string& relativeName);
  bool saveCurrentUser();
  // Writes the file; a failure is logged and told on the console line
  // (once while it repeats) with the system's reason.
  bool saveCurrent(const std::string& relativeName);
  // What the player was told of the last save, when it failed; empty after
  // a save that succeeded.
  const std::string& getSaveFailure() const { return mSaveFailure; }
  void loadCurrentUser();
  // Reads the records from the text; false when it is no user file (its
  // header is wrong). Damage is logged, and wasDamaged() tells of it.
  bool loadCurrent(const std::string& text);
  bool wasDamaged() const { return mLoadDamaged; }
  void upgradeRecords(int fromVersion, int toVersion);

  // The whole file text of the records held now.
  std::string saveText() const;
  // Whether a string record of that name and value fits one line of the
  // file, so that it reads back as it was set.
  static bool fitsOneLine(const std::string& name, const std::string& value);

private:
  // One line of the file being read, with its number in the file.
  struct FileLine {
    std::string text;
    int number = 0;
    bool tooLong = false;
  };
  void splitLines(const std::string& text);
  bool isCountLine(size_t index) const;
  // The parts of the file, each appended to the text being saved.
  void saveHeader(std::string& text) const;
  void saveIntRecords(std::string& text) const;
  void saveFloatRecords(std::string& text) const;
  void saveBoolRecords(std::string& text) const;
  void saveStringRecords(std::string& text) const;
  bool loadHeader();
  // Each section of the lines being read; damage is logged, not fatal.
  void loadIntRecords();
  void loadFloatRecords();
  void loadBoolRecords();
  void loadStringRecords();
  template <class T>
  void loadSection(const char* reader, RecordMap<T>& records, bool last);
  // Logs a damaged part of the file being read.
  void noteDamage(const char* format, ...) __attribute__((format(printf, 2, 3)));
  static bool isKeepableText(const std::string& text);
  bool checkRecordName(const char* setter, const std::string& name) const;

  std::vector<std::string> mUsers;
  std::string mCurrentUser;
  RecordMap<int32_t> mIntRecords;
  RecordMap<float> mFloatRecords;
  RecordMap<bool> mBoolRecords;
  RecordMap<std::string> mStringRecords;
  // The lines being read and the next one, and whether any part of the
  // file was damaged.
  std::vector<FileLine> mLoadLines;
  size_t mLoadNext = 0;
  bool mLoadDamaged = false;
  std::string mSaveFailure;
};

#endif
