#ifndef QV_LANGUAGE_VMFCLASSFILE_H
#define QV_LANGUAGE_VMFCLASSFILE_H

#include <string>
#include <vector>

class PackedFile;

// Opens a compiled-class file along a class search path: each directory
// (a text ending in '/') followed by the file name, first as a file of the
// user's preferences directory, where compiled vehicles are written, then
// as a game file (loose or in an archive). The first that opens wins. A
// file name with a directory part, or a directory with a ".." component, is
// not looked for: no name leaves those places.
bool openClassFile(const std::string& fileName, const std::vector<std::string>& directories, PackedFile& file);

#endif
