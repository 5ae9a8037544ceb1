#ifndef QV_ASSETS_READCANDIDATES_H
#define QV_ASSETS_READCANDIDATES_H

#include <string>
#include <sys/stat.h>
#include <vector>

// Where a file read outside the asset tree is looked for: a name that begins
// with "/" is taken as it stands; any other is tried under the preferences
// directory, then the data directory, then the working directory, and the
// first that exists is the one meant.
std::vector<std::string> readCandidates(const std::string& path);

// Stats the candidates of the path in order. True for the first that exists,
// with its full name and status; otherwise false with the errno of the last
// failed try in error.
bool statReadCandidate(const std::string& path, std::string& found, struct stat& info, int& error);

// The preferences directory, "/" and the name: where every file the program
// writes goes (a name beginning with "/" is still put below it).
std::string prefsPath(const std::string& name);

#endif
