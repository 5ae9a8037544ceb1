#ifndef QV_LANGUAGE_PREPROCESSOR_H
#define QV_LANGUAGE_PREPROCESSOR_H

#include <string>

// A source file that cannot be found or read; carries the path.
class PreprocessorError {
public:
  explicit PreprocessorError(std::string path) : mPath(std::move(path)) {}
  const std::string& getPath() const { return mPath; }

private:
  std::string mPath;
};

// True when the file exists: an absolute path as it is, a relative one in
// the preferences directory, the data directory or the current directory,
// in this order. found receives the path of the first that exists.
bool sourceFileExists(const std::string& path, std::string* found = nullptr);

// Finds the source file, falling back to the "include" folder of the
// program directory, and scans it for "#output <folder>" directives, the
// last of which names the folder the compiled class is written to (the
// parser's output directory). Only a line that starts with the directive's
// mark is one; whether the folder stays inside the game's folder is the
// compiler's check. Returns the path of the file found, which is the file to
// parse. Throws PreprocessorError when the file is found nowhere or cannot
// be read, after logging "Preprocessor couldn't find '...'".
std::string preprocess(const char* sourcePath);

#endif
