#ifndef QV_LANGUAGE_ICEPARSER_H
#define QV_LANGUAGE_ICEPARSER_H

#include <string>

// The compiler's parser state. For now it holds the class search path, the
// directories the compiled-class files are looked for in, joined with ';'.
class ICEParser {
public:
  static ICEParser& getInstance();

  const std::string& getClassSearchPath() const { return mClassSearchPath; }
  void setClassSearchPath(const std::string& path) { mClassSearchPath = path; }

private:
  ICEParser();

  std::string mClassSearchPath;
};

#endif
