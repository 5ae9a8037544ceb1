#ifndef QV_UTIL_LINUX_VESK_PATHSEARCH_H
#define QV_UTIL_LINUX_VESK_PATHSEARCH_H

#include <string>

// Walks the elements of "PATH" (unset counts as empty) looking for the
// program: each candidate starts with the home text when the element begins
// with "~" (which is dropped), then the rest of the element and "/" when that
// rest is at least two characters long, then "./" and the program. Answers
// true at the first candidate that is executable; the candidate tried last
// is left in out either way.
bool vesk_searchpath(const char* program, const char* home, std::string& out);

// 1 when an executable of that name is found along "PATH" (a leading "~"
// standing for "HOME", or "." when that is unset), else 0.
int vesk_findinpath(const char* program);

#endif
