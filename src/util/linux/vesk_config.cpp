/*
 * Holds settings as one process-wide list of name and value pairs, next to a table of command-line
 * options that feeds it. Options are registered first; parsing then turns the rows into getopt's
 * form, matches ordinary answers back to a row by letter and stores the result under that row's
 * long name. The bool, int and float getters read through vesk_getconfig and so share its fallback
 * to the default text. The shared state has no lock, so callers must not use it from several
 * threads at once.
 */
#include "util/linux/vesk_config.h"

#include "util/StringUtil.h"
#include "util/linux/vesk_paths.h"
#include "util/linux/vesk_tools.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <list>
#include <string>
#include <vector>

namespace {

struct ConfigPair {
  std::string name;
  // False for a pair without a value: the text is then empty, and readers hand out null instead,
  // so "no value" and "empty value" stay distinct.
  bool hasValue;
  std::string value;
};

struct OptionRow {
  std::string longName;
  char letter;
  std::string help;
  int argumentKind;
  // An optional argument counts as taken: getopt is told that it is required, and the parser deals
  // with its absence.
  bool takesArgument() const {
    return argumentKind == kVeskRequiredArgument || argumentKind == kVeskOptionalArgument;
  }
};

struct ConfigState {
  std::list<ConfigPair> pairs;  // a list: pointers to values stay valid while others change
  // Kept apart from the text so that an empty default differs from no default.
  bool hasDefault = false;
  std::string defaultValue;
  std::vector<OptionRow> options;
  int extraArgs = 0;
};

// Never destroyed: the crash handler and exit handlers may still read it.
ConfigState& state() {
  static ConfigState* s = new ConfigState;
  return *s;
}

const char* const kExclusiveNames[][2] = {{"fullscreen", "windowed"}};

constexpr const char* kPlatform = "x86";
constexpr int kUsageNameMargin = 4;
constexpr int kUnknownOptionStatus = 1;

constexpr const char* kCreditText =
    "Linux version by Vesk Software.\n"
    "http://www.vesk.example/\n"
    "\n"
    "For help with this game, run it with --parlox to start the Vesk\n"
    "Parlox support tool, or write to ";

bool sameName(const char* a, const char* b) { return compareNoCase(a, b) == 0; }

// Answers the end of the shared list when nothing matches, so callers must compare with
// state().pairs.end() before using the result.
std::list<ConfigPair>::iterator findPair(const char* name) {
  std::list<ConfigPair>& pairs = state().pairs;
  for (auto it = pairs.begin(); it != pairs.end(); ++it) {
    if (sameName(it->name.c_str(), name)) return it;
  }
  return pairs.end();
}

const OptionRow* optionWithLetter(int letter) {
  for (const OptionRow& row : state().options) {
    if (row.letter == letter) return &row;
  }
  return nullptr;
}

void printVersion() {
  std::printf("%s\n", vesk_getfullversion());
  std::printf(kVeskBuildLineFormat, kVeskGlibcMajor, kVeskGlibcMinor, vesk_getplatform());
}

}  // namespace

// The rival name goes first: inserting "windowed" while "fullscreen" is listed erases
// "fullscreen", then appends "windowed". A name already listed keeps its place and its original
// spelling and only gets the new value. Both texts are copied.
void vesk_insertconfig(const char* name, const char* value) {
  if (name == nullptr) return;
  for (const auto& row : kExclusiveNames) {
    if (sameName(name, row[0])) vesk_removeconfig(row[1]);
    if (sameName(name, row[1])) vesk_removeconfig(row[0]);
  }
  auto it = findPair(name);
  if (it != state().pairs.end()) {
    it->hasValue = value != nullptr;
    it->value = value ? value : "";
    return;
  }
  state().pairs.push_back(ConfigPair{name, value != nullptr, value ? value : ""});
}

void vesk_removeconfig(const char* name) {
  if (name == nullptr) return;
  auto it = findPair(name);
  if (it != state().pairs.end()) state().pairs.erase(it);
}

// The default serves absent names only. A pair present without a value answers null even when a
// default is set.
const char* vesk_getconfig(const char* name) {
  const char* value = nullptr;
  if (vesk_findconfig(name, &value)) return value;
  const ConfigState& s = state();
  return s.hasDefault ? s.defaultValue.c_str() : nullptr;
}

void vesk_setconfigdefault(const char* text) {
  ConfigState& s = state();
  s.hasDefault = text != nullptr;
  s.defaultValue = text ? text : "";
}

// The return value tells a missing name from a pair without a value, as both give a null text.
int vesk_findconfig(const char* name, const char** value) {
  auto it = name ? findPair(name) : state().pairs.end();
  if (it == state().pairs.end()) {
    if (value) *value = nullptr;
    return 0;
  }
  if (value) *value = it->hasValue ? it->value.c_str() : nullptr;
  return 1;
}

// A null value and the listed words, in either case, are false; other text is true, so "1" and
// "OFF1" both count as true.
bool vesk_getconfigbool(const char* name) {
  const char* value = vesk_getconfig(name);
  if (value == nullptr) return false;
  for (const char* no : {"false", "no", "off", "0", ""}) {
    if (sameName(value, no)) return false;
  }
  return true;
}

// Parsing stops at the first character that is not a digit: "12px" gives 12 and "px" gives 0.
// Numbers beyond the range of int are clamped to its nearest limit, not wrapped.
int vesk_getconfigint(const char* name) {
  const char* value = vesk_getconfig(name);
  if (value == nullptr) return 0;
  long number = std::strtol(value, nullptr, 10);
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

float vesk_getconfigfloat(const char* name) {
  const char* value = vesk_getconfig(name);
  return value ? std::strtof(value, nullptr) : 0.0f;
}

// The visitor must not remove the pair it is being shown, because the loop steps on from that
// node. Pairs it appends are visited too.
void vesk_foreachconfig(VeskConfigVisitor visitor, void* user) {
  if (visitor == nullptr) return;
  for (const ConfigPair& pair : state().pairs) {
    visitor(pair.name.c_str(), pair.hasValue ? pair.value.c_str() : nullptr, user);
  }
}

// A null name or a full table is ignored without notice. Letters are not checked for duplicates,
// and a lookup by letter finds the row registered first.
void vesk_registeroption(const char* longName, char letter, const char* help, int argumentKind) {
  std::vector<OptionRow>& options = state().options;
  if (longName == nullptr || options.size() >= static_cast<size_t>(kVeskMaxOptions)) return;
  options.push_back(OptionRow{longName, letter, help ? help : "", argumentKind});
}

// Adds nothing once the table has a row, so a second call is harmless, but options registered
// beforehand keep these defaults out.
void vesk_registerdefaultoptions() {
  if (!state().options.empty()) return;
  vesk_registeroption("help", 'h', "Display this help message", kVeskNoArgument);
  vesk_registeroption("version", 'v', "Display the game version", kVeskNoArgument);
  vesk_registeroption("fullscreen", 'f', "Run the game fullscreen", kVeskNoArgument);
  vesk_registeroption("windowed", 'w', "Run the game in a window", kVeskNoArgument);
  vesk_registeroption("nosound", 's', "Do not access the soundcard", kVeskNoArgument);
  vesk_registeroption("nocdrom", 'c', "Do not access the CD-ROM", kVeskNoArgument);
  vesk_registeroption("update", 'u', "Run the Vesk auto-update tool", kVeskNoArgument);
  vesk_registeroption("parlox", 'q', "Run the Vesk Parlox support tool", kVeskNoArgument);
}

namespace {

// The option table in getopt's two forms.
struct GetoptTable {
  // The leading colon makes getopt answer ':' for a missing argument instead of '?', which keeps
  // it apart from an unknown option. The default options give ":hvfwscuq".
  std::string shortOptions = ":";
  // These rows point into the registered names, so no option may be registered while the table is
  // in use: growing the vector could move the texts.
  std::vector<struct option> longOptions;
  GetoptTable() {
    for (const OptionRow& row : state().options) {
      if (row.letter != '\0') {
        shortOptions += row.letter;
        if (row.takesArgument()) shortOptions += ':';
      }
      longOptions.push_back(
          {row.longName.c_str(), row.takesArgument() ? required_argument : no_argument, nullptr, row.letter});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});
  }
  int next(int argc, char** argv) { return getopt_long_only(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr); }
};

}  // namespace

// Runs the same scan as the parser but stores nothing. With "-f -h", 'f' has a row and the scan
// goes on, then 'h' settles it. An unknown option comes back as '?', which matches no row; a
// missing argument, ':', does not count.
bool vesk_optionsonlyprint(int argc, char** argv) {
  if (argc <= 0 || argv == nullptr) return false;
  // A copy: getopt reorders the vector it scans.
  std::vector<char*> copy(argv, argv + argc);
  copy.push_back(nullptr);
  GetoptTable table;
  opterr = 0;
  optind = 0;
  bool printsOnly = false;
  for (int answer = table.next(argc, copy.data()); answer != -1 && !printsOnly; answer = table.next(argc, copy.data())) {
    printsOnly = answer == 'h' || answer == 'v' || (answer != ':' && optionWithLetter(answer) == nullptr);
  }
  // Zero makes glibc's getopt start over, so the real parse is not affected by this scan.
  optind = 0;
  return printsOnly;
}

void vesk_parseoptions(int argc, char** argv, const char* extraUsage) {
  ConfigState& s = state();
  const char* program = (argc > 0 && argv != nullptr && argv[0] != nullptr) ? argv[0] : "";

  GetoptTable table;
  opterr = 0;
  optind = 0;  // a fresh scan of this argument vector
  while (true) {
    int answer = table.next(argc, argv);
    switch (answer) {
      case -1:
        // getopt has by now moved the plain arguments behind the options in argv, so this index is
        // where they start.
        s.extraArgs = optind;
        return;
      case 'h':
        vesk_printusage(program, extraUsage);
        std::exit(0);
      case 'v':
        printVersion();
        std::exit(0);
      case 'u':
        vesk_launchupdate(argc, argv);
      case 'q':
        vesk_launchparlox(nullptr);
      case ':':
        for (const OptionRow& row : s.options) {
          if (row.letter != optopt) continue;
          // Reached when the option ends the command line, since a following word would have been
          // taken as its argument. The pair is stored without a value.
          if (row.argumentKind == kVeskOptionalArgument) {
            vesk_insertconfig(row.longName.c_str(), nullptr);
          } else {
            std::fprintf(stderr, "ERROR: Missing argument for option -%c\n", optopt);
          }
        }
        break;
      default: {
        const OptionRow* row = optionWithLetter(answer);
        if (row == nullptr) {
          vesk_printusage(program, extraUsage);
          std::exit(kUnknownOptionStatus);
        }
        // Plain switches are stored as "1", which the bool getter reads as true and the int getter
        // as 1.
        vesk_insertconfig(row->longName.c_str(), row->takesArgument() ? optarg : "1");
        break;
      }
    }
  }
}

void vesk_printusage(const char* programPath, const char* extraText) {
  const char* path = programPath ? programPath : "";
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;

  std::printf("%s%s\n\n", kCreditText, kVeskSupportAddress);
  std::printf("Usage: %s [options]\n", name);

  size_t longest = 0;
  for (const OptionRow& row : state().options) longest = std::max(longest, row.longName.size());
  // Help texts line up in one column. With the default options the longest name, "fullscreen", has
  // 10 letters, so the width is 14: "help" is followed by 14 - 4 + 1 = 11 spaces and "fullscreen"
  // by 5.
  const size_t width = longest + kUsageNameMargin;
  for (const OptionRow& row : state().options) {
    std::printf("     [");
    if (std::isalpha(static_cast<unsigned char>(row.letter))) {
      std::printf("-%c | ", row.letter);
    } else {
      // As wide as the "-x | " it replaces, so the long names stay aligned.
      std::printf("     ");
    }
    std::printf("--%s]", row.longName.c_str());
    if (!row.help.empty()) std::printf("%*s%s", static_cast<int>(width - row.longName.size() + 1), "", row.help.c_str());
    std::printf("\n");
  }
  if (extraText != nullptr) std::printf("%s", extraText);
  std::printf("\n");
  std::fflush(stdout);
}

int vesk_getextraargs() { return state().extraArgs; }

const char* vesk_getplatform() { return kPlatform; }
