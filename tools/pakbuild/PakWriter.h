#ifndef QV_TOOLS_PAKBUILD_PAKWRITER_H
#define QV_TOOLS_PAKBUILD_PAKWRITER_H

#include <string>
#include <utility>
#include <vector>

// Builds a pak archive: the 12-byte header, the member files one after the
// other in the order they were added, then the directory of 64-byte
// entries. Members keep the names they are given (relative paths with "/").
class PakWriter {
public:
  // Adds one member; false (with the reason) when the name does not fit.
  bool addFile(const std::string& memberName, const std::string& bytes, std::string& error);
  // Adds every regular file below root/relative (the whole root when
  // relative is empty, or the one file it names), named by its path
  // relative to root, in byte order of the names. Hidden files are packed
  // too. False on the first file that cannot be read.
  bool addPath(const std::string& root, const std::string& relative, std::string& error);

  // The archive's bytes; false when it would not fit the format's 32-bit
  // offsets.
  bool build(std::string& archive, std::string& error) const;
  // Writes the archive whole, replacing an old one only when complete.
  bool write(const std::string& archivePath, std::string& error) const;

  size_t memberCount() const { return mMembers.size(); }
  std::vector<std::string> memberNames() const;

private:
  std::vector<std::pair<std::string, std::string>> mMembers;  // name, bytes
};

#endif
