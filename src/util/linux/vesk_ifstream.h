#ifndef QV_UTIL_LINUX_VESK_IFSTREAM_H
#define QV_UTIL_LINUX_VESK_IFSTREAM_H

#include <fstream>
#include <string>

// An input file stream that looks for a relative name in the preferences
// directory, then the data directory, then the current directory, so that a
// player's own copy hides the game's. Absolute names are opened as they are
// when they lie inside the allowed roots (vesk_filenames.h); refused names
// leave the stream failed.
class vesk_ifstream : public std::ifstream {
public:
  vesk_ifstream() = default;
  explicit vesk_ifstream(const char* name, std::ios::openmode mode = std::ios::in);
  explicit vesk_ifstream(const std::string& name, std::ios::openmode mode = std::ios::in);

  // The mode always includes input; when nothing opens, the stream is left
  // in the fail state.
  virtual void open(const char* name, std::ios::openmode mode = std::ios::in);
  void open(const std::string& name, std::ios::openmode mode = std::ios::in) { open(name.c_str(), mode); }
};

#endif
