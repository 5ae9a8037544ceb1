#ifndef QV_UTIL_LINUX_VESK_CONFIG_H
#define QV_UTIL_LINUX_VESK_CONFIG_H

// The configuration list and the command-line options.
//
// The configuration list is the process-wide ordered list of name and value
// texts behind the command line, the user profile and the settings registry.
// Names are compared without regard to case; a value may be none (a null
// text), which is what an option with an optional argument records when it
// is given without one. At most one of "fullscreen" and "windowed" is ever in
// the list: inserting either removes the other.
//
// Options are registered with a long name, a one-letter short form, a help
// text and an argument kind; parsing turns every option on the command line
// into a configuration pair, except help, version, update and parlox, which
// act at once.

// Argument kinds of an option.
constexpr int kVeskNoArgument = 0;
constexpr int kVeskRequiredArgument = 1;
constexpr int kVeskOptionalArgument = 2;

constexpr int kVeskMaxOptions = 255;

// The build line of the version option and the crash report, with the C
// library version and vesk_getplatform().
constexpr const char* kVeskBuildLineFormat = "Built with glibc-%d.%d on %s\n";
constexpr int kVeskGlibcMajor = 2;
constexpr int kVeskGlibcMinor = 1;

void vesk_insertconfig(const char* name, const char* value);
void vesk_removeconfig(const char* name);
// The value of the first pair of that name (which may be none), else the
// default value. Valid until that pair is changed or removed.
const char* vesk_getconfig(const char* name);
void vesk_setconfigdefault(const char* text);
// 1 and the pair's value when the name is present, else 0 and none.
int vesk_findconfig(const char* name, const char** value);
bool vesk_getconfigbool(const char* name);
int vesk_getconfigint(const char* name);
float vesk_getconfigfloat(const char* name);

// Calls the function with every pair, in list order.
using VeskConfigVisitor = void (*)(const char* name, const char* value, void* user);
void vesk_foreachconfig(VeskConfigVisitor visitor, void* user);

void vesk_registeroption(const char* longName, char letter, const char* help, int argumentKind);
void vesk_registerdefaultoptions();
// Returns normally only when parsing reached the end of the options; help
// and version end the process with status 0, an option that is not in the
// table prints the usage and ends it with status 1.
void vesk_parseoptions(int argc, char** argv, const char* extraUsage);
void vesk_printusage(const char* programPath, const char* extraText);
// True when parsing the arguments would print and end the process (help,
// version, an option not in the table) before anything else: such a run
// writes nothing.
bool vesk_optionsonlyprint(int argc, char** argv);
// The position in the argument vector of the first argument that is not an
// option, after parsing.
int vesk_getextraargs();
const char* vesk_getplatform();

#endif
