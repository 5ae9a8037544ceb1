#include "assets/PackedFile.h"

#include "util/ErrorLog.h"
#include "util/linux/vesk_paths.h"

namespace {

void logOpenFailure(const std::string& name, const char* why) {
  if (ErrorLog::isEnabled('e')) ErrorLog::printString("PackedFile::open(" + name + "): " + why);
}

}  // namespace

PackedFile::PackedFile(const std::string& name) { open(name, false); }

PackedFile::~PackedFile() { close(); }

bool PackedFile::open(const std::string& name, bool direct) {
  const size_t slash = name.find_last_of(name.find('/') != std::string::npos ? "/" : "\\");
  const std::string directory = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  const size_t dots = directory.find_first_not_of('.');
  if (dots == std::string::npos) {
    logOpenFailure(name, "filename has invalid syntax");
    return false;
  }
  std::string path;
  if (directory[dots] == '/') {
    if (!direct) {
      logOpenFailure(name, "filename does not specify a game asset file");
      return false;
    }
    path = name;
  } else {
    path = std::string(vesk_getdatadir()) + "/" + name;
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    if (direct) logOpenFailure(name, "can't find file");
    return false;
  }
  close();
  mFile = file;
  return true;
}

void PackedFile::close() {
  if (mFile != nullptr) std::fclose(mFile);
  mFile = nullptr;
}

int PackedFile::getline(char* buffer, int size) {
  if (mFile == nullptr) return -1;
  if (size < 2) return 0;
  int stored = 0;
  while (stored < size - 1) {
    const int c = std::fgetc(mFile);
    if (c == EOF) break;
    if (c == '\r') continue;
    buffer[stored++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[stored] = '\0';
  return stored == 0 ? -1 : 1;
}

int PackedFile::eof() const { return mFile == nullptr || std::feof(mFile) ? 1 : 0; }
