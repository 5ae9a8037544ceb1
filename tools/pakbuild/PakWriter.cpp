/*
 * Collects named members in memory and turns them into one archive. addPath walks a directory
 * tree, sorts what it finds and passes each file through addFile, so the name check applies to
 * both ways in. build computes the whole layout before it emits a byte, and write hands the
 * finished bytes over in one call. The order of the member list decides both the data order and
 * the directory order.
 */
#include "pakbuild/PakWriter.h"

#include "assets/PakFormat.h"
#include "util/linux/vesk_replacefile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// An empty file makes the insertion set the failbit of out, not of in, so it still counts as read
// and gives empty bytes.
bool readWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  bytes = out.str();
  return !in.bad();
}

// Leaving out the slash beside an empty part keeps member names relative: "" and "maps" give
// "maps", not "/maps".
std::string joined(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "/" + b;
}

// Every regular file below the directory, as paths relative to the root.
bool collect(const std::string& root, const std::string& relative, std::vector<std::string>& files,
             std::string& error) {
  const std::string full = joined(root, relative);
  struct stat info;
  // stat follows symbolic links, so a link to a file is packed as the file it points to.
  if (::stat(full.c_str(), &info) != 0) {
    error = full + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISREG(info.st_mode)) {
    files.push_back(relative);
    return true;
  }
  // Sockets, pipes and devices are passed over without an error.
  if (!S_ISDIR(info.st_mode)) return true;
  DIR* dir = opendir(full.c_str());
  if (dir == nullptr) {
    error = full + ": " + std::strerror(errno);
    return false;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
  }
  // The names are copied out and the directory closed before descending, so a deep tree holds no
  // more than one directory open at a time.
  closedir(dir);
  for (const std::string& name : names) {
    if (!collect(root, joined(relative, name), files, error)) return false;
  }
  return true;
}

}  // namespace

// A name of exactly kPakNameSize characters is accepted. Names are not compared with earlier
// members, so adding the same one twice stores two entries.
bool PakWriter::addFile(const std::string& memberName, const std::string& bytes, std::string& error) {
  if (memberName.empty() || memberName.size() > static_cast<size_t>(kPakNameSize)) {
    error = "member name \"" + memberName + "\" must have 1 to " + std::to_string(kPakNameSize) + " characters";
    return false;
  }
  mMembers.emplace_back(memberName, bytes);
  return true;
}

bool PakWriter::addPath(const std::string& root, const std::string& relative, std::string& error) {
  std::vector<std::string> files;
  if (!collect(root, relative, files, error)) return false;
  // readdir returns names in no fixed order; sorting makes the archive repeatable. Whole paths are
  // compared, so "a-b" comes before "a/b". Each call sorts only its own files, and members added
  // before a failure stay in the list.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    std::string bytes;
    if (!readWhole(joined(root, file), bytes)) {
      error = joined(root, file) + ": can't read";
      return false;
    }
    if (!addFile(file, bytes, error)) return false;
  }
  return true;
}

bool PakWriter::build(std::string& archive, std::string& error) const {
  // Summed in 64 bits so that the limit check sees the true size. Once it passes, the narrowing
  // casts below cannot lose anything. Members of 5 and 7 bytes give dataEnd 12 + 12 = 24 and total
  // 24 + 2 * 64 = 152.
  uint64_t dataEnd = kPakHeaderSize;
  for (const auto& member : mMembers) dataEnd += member.second.size();
  const uint64_t total = dataEnd + static_cast<uint64_t>(mMembers.size()) * kPakEntrySize;
  if (mMembers.empty()) {
    error = "an archive needs at least one member";
    return false;
  }
  if (total > static_cast<uint64_t>(INT32_MAX)) {
    error = "the archive would exceed 2 GiB";
    return false;
  }
  archive.clear();
  archive.reserve(total);
  unsigned char header[kPakHeaderSize];
  PakHeader fields;
  fields.directoryOffset = static_cast<int32_t>(dataEnd);
  fields.directoryLength = static_cast<uint32_t>(mMembers.size() * kPakEntrySize);
  encodePakHeader(fields, header);
  archive.append(reinterpret_cast<const char*>(header), sizeof header);
  for (const auto& member : mMembers) archive += member.second;
  // Retraces the data positions by adding up lengths, which works only while both loops visit the
  // members in the same order. For the 5 and 7 byte members the offsets are 12 and 17.
  int32_t offset = kPakHeaderSize;
  for (const auto& member : mMembers) {
    PakEntry entry;
    entry.name = member.first;
    entry.offset = offset;
    entry.length = static_cast<int32_t>(member.second.size());
    unsigned char raw[kPakEntrySize];
    encodePakEntry(entry, raw);
    archive.append(reinterpret_cast<const char*>(raw), sizeof raw);
    offset += entry.length;
  }
  return true;
}

bool PakWriter::write(const std::string& archivePath, std::string& error) const {
  std::string archive;
  if (!build(archive, error)) return false;
  int failure = 0;
  if (kReplaceDone != vesk_replacefile(archivePath, archive, failure)) {
    error = archivePath + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

std::vector<std::string> PakWriter::memberNames() const {
  std::vector<std::string> names;
  for (const auto& member : mMembers) names.push_back(member.first);
  return names;
}
