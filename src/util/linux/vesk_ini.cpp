#include "util/linux/vesk_ini.h"

#include "util/StringUtil.h"
#include "util/linux/vesk_replacefile.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Text = std::optional<std::string>;

struct vesk_ini_entry {
  Text key;
  Text value;
  Text comment;
};

struct vesk_ini_section {
  Text name;
  std::list<vesk_ini_entry> entries;
};

using SectionList = std::list<vesk_ini_section>;
using EntryList = std::list<vesk_ini_entry>;

const char* textOf(const Text& text) { return text ? text->c_str() : nullptr; }
Text copyOf(const char* text) { return text ? Text(text) : Text(); }

bool sameText(const char* a, const char* b) { return compareNoCase(a, b) == 0; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A key or value ends at a NUL byte, as every text handed out does, and
// loses its trailing blanks after that cut, so that it reads back as it is
// written.
void trimTrailingBlanks(std::string& text) {
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.erase(nul);
  while (!text.empty() && isBlank(text.back())) text.pop_back();
}

}  // namespace

struct vesk_ini_file {
  std::string path;
  bool modified = false;
  bool lenient = false;
  SectionList sections;
  SectionList::iterator cursor;
  // What a lenient read skipped, as parse error texts.
  std::vector<std::string> badLines;

  vesk_ini_file(const char* filePath, bool isLenient) : path(filePath ? filePath : ""), lenient(isLenient) {
    sections.emplace_back();  // the nameless leading section
    cursor = sections.end();
  }

  bool matches(const vesk_ini_section& section, const char* name) const {
    if (lenient) return true;
    return name != nullptr && section.name && sameText(section.name->c_str(), name);
  }

  SectionList::iterator firstMatch(const char* name) {
    for (auto it = sections.begin(); it != sections.end(); ++it) {
      if (matches(*it, name)) return it;
    }
    return sections.end();
  }

  static EntryList::iterator findKey(vesk_ini_section& section, const char* key) {
    for (auto it = section.entries.begin(); it != section.entries.end(); ++it) {
      if (it->key && sameText(it->key->c_str(), key)) return it;
    }
    return section.entries.end();
  }

  // Drops a section left without entries; the leading section always stays,
  // since it is what the section cursor and every header are counted from.
  void dropIfEmpty(SectionList::iterator section) {
    if (!section->entries.empty() || section == sections.begin()) return;
    if (cursor == section) ++cursor;
    sections.erase(section);
  }

  std::string render() const {
    std::string out;
    for (const vesk_ini_section& section : sections) {
      if (&section != &sections.front() && section.name) out += "[" + *section.name + "]\n";
      for (const vesk_ini_entry& entry : section.entries) {
        if (entry.key) {
          out += *entry.key + "=";
          if (entry.value) out += *entry.value;
          out += " ";
        }
        if (entry.comment) out += " ;" + *entry.comment;
        out += "\n";
      }
    }
    return out;
  }
};

struct vesk_ini_iterator {
  vesk_ini_file* ini;
  SectionList::iterator section;
  EntryList::iterator entry;
  bool hasEntry() const { return entry != section->entries.end(); }
  void skipKeyless() {
    while (hasEntry() && !entry->key) ++entry;
  }
};

namespace {

// The tolerant reader: a byte-by-byte state machine over the whole file.
class IniReader {
public:
  IniReader(vesk_ini_file& ini, const std::string& bytes) : mIni(ini), mBytes(bytes) {}

  bool read() {
    for (mAt = 0; mAt < mBytes.size(); ++mAt) {
      if (!step(mBytes[mAt])) return false;
    }
    finish();
    return true;
  }

private:
  enum class State { LineStart, Comment, SectionName, AfterHeader, Key, Value, BadLine };

  // A strict read stops at a parse error; a lenient one notes it and goes on.
  bool parseError(const std::string& text) {
    if (!mIni.lenient) {
      std::fputs(text.c_str(), stderr);
      return false;
    }
    mIni.badLines.push_back(text);
    return true;
  }
  std::string lineError(const char* what) const {
    return "Parse error in " + mIni.path + " on line " + std::to_string(mLine) + ": " + what + "\n";
  }

  vesk_ini_section& current() { return mIni.sections.back(); }
  vesk_ini_entry& newEntry() {
    current().entries.emplace_back();
    mEntry = &current().entries.back();
    return *mEntry;
  }

  // A NUL byte is damage: a text handed out would end at it, and the line
  // would be saved cut. The line is reported once and dropped (its entry
  // stays as a blank line); a header keeps its section, so that the lines
  // under it stay where they were.
  void nulInLine() {
    // A header is judged once it closes: an unclosed one is reported as
    // unclosed.
    if (mState == State::SectionName) {
      mHeaderNul = true;
      return;
    }
    if (mState == State::BadLine) return;  // reported already
    reportNul(mLine);
    switch (mState) {
      case State::LineStart:
        newEntry();
        break;
      case State::Comment:
      case State::Key:
      case State::Value:
        *mEntry = vesk_ini_entry();
        mToken.clear();
        break;
      case State::SectionName:
      case State::AfterHeader:
      case State::BadLine:
        return;  // a header stays with its section
    }
    mState = State::BadLine;
  }

  void reportNul(int line) {
    if (mNulLine == line) return;
    mNulLine = line;
    const int at = mLine;
    mLine = line;
    parseError(lineError("a NUL byte in the line"));
    mLine = at;
  }

  bool step(char c) {
    if (c == '\0' && mIni.lenient) {
      nulInLine();
      return true;
    }
    // CR, LF and CR LF each end a line: a file of CR line ends is read as
    // its lines, not as one.
    if (c == '\r') {
      if (mAt + 1 < mBytes.size() && mBytes[mAt + 1] == '\n') return true;
      c = '\n';
    }
    switch (mState) {
      case State::LineStart:
        if (isBlank(c)) return true;
        if (c == '\n') {
          newEntry();
          ++mLine;
        } else if (c == '#' || c == ';') {
          newEntry().comment = std::string();
          mState = State::Comment;
        } else if (c == '[') {
          mIni.sections.emplace_back();
          current().name = std::string();
          mState = State::SectionName;
          mHeaderNul = false;
        } else {
          if (!mIni.lenient && mIni.sections.size() == 1) {
            std::fprintf(stderr, "Parse error at beginning of %s INI file (line %d)!\n", mIni.path.c_str(), mLine);
            return false;
          }
          newEntry();
          mToken.assign(1, c);
          mState = State::Key;
        }
        return true;
      case State::Comment:
        if (c == '\n') {
          ++mLine;
          mState = State::LineStart;
        } else {
          mEntry->comment->push_back(c);
        }
        return true;
      case State::SectionName:
        if (c == ']') {
          if (mHeaderNul) reportNul(mLine);
          mState = State::AfterHeader;
          return true;
        }
        if (c == '\n' && mIni.lenient) {
          // A header that does not close on its line is damage: it would
          // swallow every line up to the next "]". The lines after it stay
          // lines of the section before it.
          mIni.sections.pop_back();
          parseError(lineError("end of line in section name"));
          ++mLine;
          mState = State::LineStart;
          return true;
        }
        if (c == '\n') ++mLine;
        current().name->push_back(c);
        return true;
      case State::AfterHeader:
        if (c == '\n') {
          ++mLine;
          mState = State::LineStart;
        } else if (c == '#' || c == ';') {
          // A comment after a header belongs to that section's first line.
          newEntry().comment = std::string();
          mState = State::Comment;
        } else if (!isBlank(c) && mIni.lenient) {
          // Text after the header is read as the section's first line; the
          // header line is changed by that, so it counts as damage.
          parseError(lineError("text after the section header"));
          newEntry();
          mToken.assign(1, c);
          mState = State::Key;
        }
        return true;
      case State::Key:
        if (c == '\n') {
          // The line's entry stays, without a key, as a blank line.
          if (!parseError(lineError("end of line before rvalue"))) return false;
          mToken.clear();
          ++mLine;
          mState = State::LineStart;
          return true;
        }
        if (c == '=' && mIni.lenient && mToken[0] == '\0') {
          // A key that starts with a NUL byte is empty as a text: nothing
          // could look it up or write it back.
          parseError(lineError("no name before the ="));
          mToken.clear();
          mState = State::BadLine;
        } else if (c == '=') {
          trimTrailingBlanks(mToken);
          mEntry->key = mToken;
          mToken.clear();
          mState = State::Value;
        } else {
          mToken.push_back(c);
        }
        return true;
      case State::BadLine:
        if (c == '\n') {
          ++mLine;
          mState = State::LineStart;
        }
        return true;
      case State::Value:
        if (c == '\n') {
          endValue();
          ++mLine;
          mState = State::LineStart;
        } else {
          mToken.push_back(c);
        }
        return true;
    }
    return true;
  }

  void endValue() {
    trimTrailingBlanks(mToken);
    mEntry->value = mToken;
    mToken.clear();
  }

  void finish() {
    if (mState == State::Value) endValue();
    if (mState == State::SectionName) {
      if (!mIni.lenient) {
        std::fprintf(stderr, "Parse error in %s: end of file reached while in section name.\n", mIni.path.c_str());
        current().name.reset();
        return;
      }
      // The header is the last line: only it is bad.
      mIni.sections.pop_back();
      parseError(lineError("end of file reached while in section name"));
      return;
    }
    // A key without "=" at the end of the file is dropped; its entry stays.
    if (mState == State::Key && mIni.lenient) parseError(lineError("end of file before rvalue"));
  }

  vesk_ini_file& mIni;
  const std::string& mBytes;
  State mState = State::LineStart;
  vesk_ini_entry* mEntry = nullptr;
  std::string mToken;
  int mLine = 1;
  size_t mAt = 0;
  int mNulLine = 0;  // the last line reported for a NUL byte
  bool mHeaderNul = false;  // the open header holds a NUL byte
};

bool readWholeFile(FILE* file, std::string& bytes) {
  char buffer[8192];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
  return !std::ferror(file);
}

// Replaces the file whole, so a failed save leaves the old one.
bool replaceFile(const std::string& path, const std::string& bytes) {
  int error = 0;
  switch (vesk_replacefile(path, bytes, error)) {
    case kReplaceDone:
      return true;
    case kReplaceCreateFailed:
      std::fprintf(stderr, "INI fopen(wb): %s\n", std::strerror(error));
      errno = error;
      return false;
    default:
      std::fprintf(stderr, "INI write(%s): %s\n", path.c_str(), std::strerror(error));
      errno = error;
      return false;
  }
}

}  // namespace

vesk_ini_file* vesk_ini_new(const char* path, bool lenient) { return new vesk_ini_file(path, lenient); }

vesk_ini_file* vesk_ini_create(const char* path, bool lenient) {
  if (path == nullptr) return nullptr;
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return nullptr;
  std::fclose(file);
  return vesk_ini_new(path, lenient);
}

vesk_ini_file* vesk_ini_create(const char* path) { return vesk_ini_create(path, false); }

vesk_ini_file* vesk_ini_parse(const char* path, bool lenient) {
  if (path == nullptr) return nullptr;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    if (errno == ENOENT && !lenient) return vesk_ini_create(path, lenient);
    return nullptr;
  }
  std::string bytes;
  bool readOk = readWholeFile(file, bytes);
  std::fclose(file);
  if (!readOk) return nullptr;
  vesk_ini_file* ini = vesk_ini_new(path, lenient);
  if (!IniReader(*ini, bytes).read()) {
    delete ini;
    return nullptr;
  }
  return ini;
}

vesk_ini_file* vesk_ini_parse(const char* path) { return vesk_ini_parse(path, false); }

int vesk_ini_free(vesk_ini_file* ini) {
  if (ini == nullptr) return 0;
  delete ini;
  return 1;
}

int vesk_ini_ismodified(const vesk_ini_file* ini) { return ini && ini->modified ? 1 : 0; }

int vesk_ini_badlinecount(const vesk_ini_file* ini) { return ini ? static_cast<int>(ini->badLines.size()) : 0; }

const char* vesk_ini_badline(const vesk_ini_file* ini, int index) {
  if (ini == nullptr || index < 0 || index >= vesk_ini_badlinecount(ini)) return nullptr;
  return ini->badLines[static_cast<size_t>(index)].c_str();
}

const char* vesk_ini_getvalue(vesk_ini_file* ini, const char* section, const char* key) {
  if (ini == nullptr || key == nullptr) return nullptr;
  for (vesk_ini_section& s : ini->sections) {
    if (!ini->matches(s, section)) continue;
    auto entry = vesk_ini_file::findKey(s, key);
    if (entry != s.entries.end()) return textOf(entry->value);
  }
  return nullptr;
}

int vesk_ini_setvalue(vesk_ini_file* ini, const char* section, const char* key, const char* value) {
  if (ini == nullptr || key == nullptr) return 0;
  auto s = ini->firstMatch(section);
  if (s == ini->sections.end()) {
    ini->sections.emplace_back();
    s = std::prev(ini->sections.end());
    s->name = copyOf(section);
  }
  auto entry = vesk_ini_file::findKey(*s, key);
  if (entry == s->entries.end()) {
    s->entries.emplace_back();
    entry = std::prev(s->entries.end());
    entry->key = std::string(key);
  }
  entry->value = copyOf(value);
  ini->modified = true;
  return 1;
}

int vesk_ini_removeentry(vesk_ini_file* ini, const char* section, const char* key) {
  if (ini == nullptr || key == nullptr) return 0;
  auto s = ini->firstMatch(section);
  if (s == ini->sections.end()) return 0;
  auto entry = vesk_ini_file::findKey(*s, key);
  if (entry == s->entries.end()) return 0;
  s->entries.erase(entry);
  ini->dropIfEmpty(s);
  ini->modified = true;
  return 1;
}

int vesk_ini_write(vesk_ini_file* ini, const char* path) {
  if (ini == nullptr) return 0;
  std::string target = path ? path : ini->path;
  if (!replaceFile(target, ini->render())) return 0;
  ini->modified = false;
  return 1;
}

vesk_ini_iterator* vesk_ini_iterate(vesk_ini_file* ini, const char* section) {
  if (ini == nullptr) return nullptr;
  auto s = ini->firstMatch(section);
  if (s == ini->sections.end()) return nullptr;
  auto* it = new vesk_ini_iterator{ini, s, s->entries.begin()};
  it->skipKeyless();
  return it;
}

int vesk_ini_iteratorget(vesk_ini_iterator* it, const char** key, const char** value) {
  if (it == nullptr || !it->hasEntry()) return 0;
  if (key) *key = textOf(it->entry->key);
  if (value) *value = textOf(it->entry->value);
  return 1;
}

int vesk_ini_iteratorset(vesk_ini_iterator* it, const char* value) {
  if (it == nullptr || !it->hasEntry()) return 0;
  it->entry->value = copyOf(value);
  return 1;
}

int vesk_ini_iteratornext(vesk_ini_iterator* it) {
  if (it == nullptr || !it->hasEntry()) return 0;
  ++it->entry;
  it->skipKeyless();
  return it->hasEntry() ? 1 : 0;
}

int vesk_ini_iteratorremove(vesk_ini_iterator* it) {
  if (it == nullptr || !it->hasEntry()) return 0;
  it->entry = it->section->entries.erase(it->entry);
  it->ini->modified = true;
  if (it->section->entries.empty() && it->section != it->ini->sections.begin()) {
    it->ini->dropIfEmpty(it->section);
    // The section is gone: park the iterator on the leading section's end.
    it->section = it->ini->sections.begin();
    it->entry = it->section->entries.end();
    return 0;
  }
  it->skipKeyless();
  return it->hasEntry() ? 1 : 0;
}

void vesk_ini_iteratorfree(vesk_ini_iterator* it) { delete it; }

const char* vesk_ini_firstsection(vesk_ini_file* ini) {
  if (ini == nullptr) return nullptr;
  ini->cursor = std::next(ini->sections.begin());
  return ini->cursor == ini->sections.end() ? nullptr : textOf(ini->cursor->name);
}

const char* vesk_ini_nextsection(vesk_ini_file* ini) {
  if (ini == nullptr || ini->cursor == ini->sections.end()) return nullptr;
  ++ini->cursor;
  return ini->cursor == ini->sections.end() ? nullptr : textOf(ini->cursor->name);
}

int vesk_ini_foreach(vesk_ini_file* ini, const char* section, VeskIniFunc func, void* user) {
  if (ini == nullptr || func == nullptr) return 0;
  int sum = 0;
  for (vesk_ini_section& s : ini->sections) {
    if (!ini->matches(s, section)) continue;
    for (vesk_ini_entry& entry : s.entries) sum += func(ini, section, textOf(entry.key), textOf(entry.value), user);
  }
  return sum;
}
