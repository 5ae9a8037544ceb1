#ifndef QV_UTIL_LINUX_VESK_INI_H
#define QV_UTIL_LINUX_VESK_INI_H

// INI documents: sections of "key=value" lines with blank and comment lines
// kept, so a document read and written again keeps its layout. Keys and
// section names are compared without regard to case.
//
// A document always begins with a nameless leading section holding whatever
// precedes the first "[section]" header. In a lenient document section names
// do not matter: every section matches any section name given to a look-up,
// and keys before the first header are allowed; in a strict one they are a
// parse error, and a none section name matches no section.
//
// C style: documents and iterators are handles made and freed by these
// functions; results are 1 for success and 0 for failure; texts handed out
// stay valid until the entry they belong to is changed or removed.

struct vesk_ini_file;
struct vesk_ini_iterator;

// Reads the file. A missing file gives none for a lenient read; a strict read
// creates it, empty. A file that exists but cannot be read gives none. A
// strict read of a file that breaks the syntax gives none, with the parse
// error on standard error; a lenient read skips each bad line (a key line
// without "=", a header that does not close on its line), reads text after
// a header as a line of its own, keeps the rest and notes the bad and the
// changed lines for vesk_ini_badline. CR, LF and CR LF each end a line.
vesk_ini_file* vesk_ini_parse(const char* path, bool lenient);
vesk_ini_file* vesk_ini_parse(const char* path);
// Creates or truncates the file at once; an empty document for it, or none.
vesk_ini_file* vesk_ini_create(const char* path, bool lenient);
vesk_ini_file* vesk_ini_create(const char* path);
// An empty document for the path that touches no file until it is written.
vesk_ini_file* vesk_ini_new(const char* path, bool lenient);
int vesk_ini_free(vesk_ini_file* ini);
int vesk_ini_ismodified(const vesk_ini_file* ini);
// The lines a lenient read skipped, in file order, each as its parse error
// text with the line number ("Parse error in <path> on line 3: ...\n").
int vesk_ini_badlinecount(const vesk_ini_file* ini);
const char* vesk_ini_badline(const vesk_ini_file* ini, int index);

const char* vesk_ini_getvalue(vesk_ini_file* ini, const char* section, const char* key);
int vesk_ini_setvalue(vesk_ini_file* ini, const char* section, const char* key, const char* value);
int vesk_ini_removeentry(vesk_ini_file* ini, const char* section, const char* key);
// Writes the document to the path, or to its own path when none: into a
// temporary file beside it, renamed into place only when complete, so a
// failed write leaves the old file whole.
int vesk_ini_write(vesk_ini_file* ini, const char* path);

vesk_ini_iterator* vesk_ini_iterate(vesk_ini_file* ini, const char* section);
int vesk_ini_iteratorget(vesk_ini_iterator* it, const char** key, const char** value);
int vesk_ini_iteratorset(vesk_ini_iterator* it, const char* value);
int vesk_ini_iteratornext(vesk_ini_iterator* it);
int vesk_ini_iteratorremove(vesk_ini_iterator* it);
void vesk_ini_iteratorfree(vesk_ini_iterator* it);

const char* vesk_ini_firstsection(vesk_ini_file* ini);
const char* vesk_ini_nextsection(vesk_ini_file* ini);

using VeskIniFunc = int (*)(vesk_ini_file* ini, const char* section, const char* key, const char* value,
                            void* user);
int vesk_ini_foreach(vesk_ini_file* ini, const char* section, VeskIniFunc func, void* user);

#endif
