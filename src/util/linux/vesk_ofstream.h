#ifndef QV_UTIL_LINUX_VESK_OFSTREAM_H
#define QV_UTIL_LINUX_VESK_OFSTREAM_H

#include <fstream>
#include <string>

// An output file stream that places relative names in the preferences
// directory (the null device before there is one). Absolute names are opened
// as they are when they lie inside the allowed roots (vesk_filenames.h);
// refused names leave the stream failed.
class vesk_ofstream : public std::ofstream {
public:
  vesk_ofstream() = default;
  explicit vesk_ofstream(const char* name, std::ios::openmode mode = std::ios::out);
  explicit vesk_ofstream(const std::string& name, std::ios::openmode mode = std::ios::out);

  // The mode always includes output. On failure the stream's fail state is
  // set, with the standard exception behaviour.
  virtual void open(const char* name, std::ios::openmode mode = std::ios::out);

  // The path a name is written to: a relative name in the preferences
  // directory (the null device before there is one), an absolute one as it
  // is; empty when the name is refused.
  static std::string placeName(const char* name);
  void open(const std::string& name, std::ios::openmode mode = std::ios::out) { open(name.c_str(), mode); }
};

#endif
