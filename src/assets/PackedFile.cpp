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
  const bool fileSystemPath = directory[dots] == '/';
  if (fileSystemPath) {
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
  std::ifstream file(path, std::ios::in | std::ios::binary);
  if (!file.is_open()) {
    if (fileSystemPath) logOpenFailure(name, "can't find file");
    return false;
  }
  close();
  mFile = std::move(file);
  mName = path;
  return true;
}

void PackedFile::close() {
  if (mFile.is_open()) mFile.close();
  mFile.clear();
  mName.clear();
}

std::istream* PackedFile::getStream() { return mFile.is_open() ? &mFile : nullptr; }

int PackedFile::getline(char* buffer, int size) {
  if (!mFile.is_open()) return -1;
  if (size < 2) return 0;
  int stored = 0;
  while (stored < size - 1) {
    const int c = mFile.get();
    if (c == std::ifstream::traits_type::eof()) break;
    if (c == '\r') continue;
    buffer[stored++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[stored] = '\0';
  return stored == 0 ? -1 : 1;
}

int PackedFile::eof() const { return !mFile.is_open() || mFile.eof() ? 1 : 0; }
