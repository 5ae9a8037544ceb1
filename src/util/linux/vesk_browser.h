#ifndef QV_UTIL_LINUX_VESK_BROWSER_H
#define QV_UTIL_LINUX_VESK_BROWSER_H

// Opens a web address in a browser: the command in $VESK_BROWSER when it is
// set, else the first known browser found along "PATH" (graphical ones when
// "DISPLAY" is set, text ones when it is not). Commands are run with an
// argument vector, never through a shell: a command is split into words
// (quotes group), every "%s" in a word is replaced by the address as plain
// text, "||" separates alternatives tried until one succeeds, and a final
// "&" runs the command without waiting for it.
//
// Answers the wait status of the last program run, as system() gives it
// (0 for success; a program that cannot be started gives exit status 127,
// a command left running gives 0), or -1 when no browser is known or the
// address is refused (empty, or starting with "-", which a browser would
// take for an option).
int vesk_launchbrowser(const char* address);

#endif
