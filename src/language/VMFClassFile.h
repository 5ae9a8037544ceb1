#ifndef QV_LANGUAGE_VMFCLASSFILE_H
#define QV_LANGUAGE_VMFCLASSFILE_H

#include <fstream>
#include <string>
#include <vector>

// Opens a compiled-class file along a class search path: each directory
// (a text ending in '/') followed by the file name, tried first in the
// user's preferences directory, where compiled vehicles are written, then
// in the program's data directory. The first file that opens wins; path
// receives its name. A file name with a directory part, or a directory
// with a ".." component, never leaves those two roots: such names are not
// looked for.
bool openClassFile(const std::string& fileName, const std::vector<std::string>& directories, std::ifstream& in,
                   std::string& path);

#endif
