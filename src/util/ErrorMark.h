#ifndef QV_UTIL_ERRORMARK_H
#define QV_UTIL_ERRORMARK_H

#include <string>

// The mark the error log writes into its file before every error line
// ("Error: " in the game, so that an author can tell errors from the
// scripts' own lines and grep for them); empty until start-up sets it. The
// line's own text is unchanged, and the standard error stream and the
// error hook get it without the mark, as the warning and information
// prefixes go only to the file.
namespace errorlog {

void setErrorMark(const std::string& mark);
const std::string& errorMark();

// An error line already formatted, written as the error log writes its
// errors (the mark first in the file) while the letter 'e' is on; the error
// hook is not called.
void printErrorText(const std::string& text);

}  // namespace errorlog

#endif
