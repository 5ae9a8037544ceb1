/*
 * Hands out integer handles onto one static table of records, several of which may hold the same C
 * stream. Opening looks for a live record with the same path and mode, borrows its stream or opens
 * a new one, and puts the new record in a closed slot or at the end. Reads bring the stream to the
 * handle's offset and then advance that offset, while seeking and telling touch the record alone.
 * Throughout, a null stream marks a slot as free.
 */
#include "assets/QvFile.h"

#include "assets/ReadCandidates.h"
#include "util/ErrorLog.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const char kTraceLetter = 'M';

// Built on first use; records are never removed, so handles stay valid
// indices for the life of the process.
std::vector<QvFileRecord>& table() {
  static std::vector<QvFileRecord> records;
  return records;
}

void trace(const std::string& text) {
  if (ErrorLog::isEnabled(kTraceLetter)) ErrorLog::printString(text);
}

// The open record of a handle, or null (reported) for a handle that is not
// open: callers must pass what Qvfopen answered and not yet closed.
QvFileRecord* openRecord(const int* handle) {
  std::vector<QvFileRecord>& records = table();
  // The order of the tests matters: null before the handle is read, the range before the record is
  // indexed. Handle 1 is records[0], so 0 is refused.
  const bool valid = handle != nullptr && *handle >= 1 && static_cast<size_t>(*handle) <= records.size() &&
                     records[*handle - 1].stream != nullptr;
  if (!valid) {
    ErrorLog::suspend(__FILE__, __LINE__, "rawhandle");
    return nullptr;
  }
  // The pointer goes into the vector, so it must not be kept across a Qvfopen, which may grow the
  // table and move the records.
  return &records[*handle - 1];
}

// Brings the shared stream to the handle's own position.
void position(QvFileRecord& record) {
  if (record.path.empty()) return;
  // Sequential reads through one handle find the stream already in place and skip the seek; a read
  // through another handle on the same stream makes the two positions differ.
  if (std::ftell(record.stream) != record.offset) std::fseek(record.stream, record.offset, SEEK_SET);
}

int clampToInt(int64_t value) { return value > INT_MAX ? INT_MAX : static_cast<int>(value); }

FILE* openStream(const std::string& path, const std::string& mode) {
  if (!path.empty() && path[0] == '/') return std::fopen(path.c_str(), mode.c_str());
  if (!mode.empty() && (mode[0] == 'w' || mode[0] == 'a')) return std::fopen(prefsPath(path).c_str(), mode.c_str());
  for (const std::string& candidate : readCandidates(path)) {
    // A candidate that exists but cannot be opened is passed over, and the next directory gets its
    // turn.
    if (FILE* stream = std::fopen(candidate.c_str(), mode.c_str())) return stream;
  }
  return nullptr;
}

}  // namespace

int Qvfopen(const char* pathText, const char* modeText) {
  const std::string path = pathText ? pathText : "";
  const std::string mode = modeText ? modeText : "";
  ErrorLogIndent indent(ErrorLog::isEnabled(kTraceLetter), "Qvfopen(" + path + "," + mode + "): ");
  std::vector<QvFileRecord>& records = table();

  // Built aside and stored only once it has a stream, so a failed open leaves the table as it was.
  QvFileRecord record;
  record.path = path;
  record.mode = mode;
  const QvFileRecord* existing = nullptr;
  for (size_t i = 0; i < records.size(); ++i) {
    // Paths and modes are compared as text, so "r" and "rb" on one file get separate streams. The
    // stream test is needed because a closed record keeps its mode and has an empty path, which a
    // request for an empty path would match.
    if (records[i].stream != nullptr && records[i].path == path && records[i].mode == mode) {
      existing = &records[i];
      trace("found existing instance, handle " + std::to_string(i + 1));
      break;
    }
  }
  if (existing != nullptr) {
    // The new handle starts at offset 0 with clear flags, wherever the other handles stand.
    // Nothing is opened again, so a second "w" handle does not truncate the file.
    record.stream = existing->stream;
    record.size = existing->size;
  } else {
    record.stream = openStream(path, mode);
    if (record.stream == nullptr) {
      trace("fopen() failed.");
      return 0;
    }
    const long start = std::ftell(record.stream);
    record.offset = start < 0 ? 0 : clampToInt(start);
    record.endFlag = std::feof(record.stream);
    record.errorFlag = std::ferror(record.stream);
    // The size is found by seeking to the end; one that does not fit an int stays at -1, as
    // unknown.
    if (std::fseek(record.stream, 0, SEEK_END) == 0) {
      const long end = std::ftell(record.stream);
      record.size = end < 0 || end > INT_MAX ? -1 : static_cast<int>(end);
    }
    std::fseek(record.stream, record.offset, SEEK_SET);
  }

  // The lowest closed slot is taken first: with 1, 2 and 3 open, closing 2 makes the next open
  // answer 2. A caller must therefore forget a handle once it is closed, as its number may soon
  // stand for another file.
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].stream == nullptr) {
      trace("reusing closed handle " + std::to_string(i + 1));
      records[i] = record;
      return static_cast<int>(i + 1);
    }
  }
  // Growing the vector may move the records, so existing must not be used after this.
  records.push_back(record);
  trace("returning new handle " + std::to_string(records.size()));
  return static_cast<int>(records.size());
}

int Qvfclose(const int* handle) {
  QvFileRecord* closing = openRecord(handle);
  if (closing == nullptr) return 0;
  ErrorLogIndent indent(ErrorLog::isEnabled(kTraceLetter), "Qvfclose(" + std::to_string(*handle) + "): ");
  QvFileRecord& record = *closing;
  int sharing = 0;
  for (const QvFileRecord& other : table()) {
    // The count includes the record being closed, so 1 means that no other handle needs the
    // stream. Three handles on one archive count 3, 2 and 1 as they close, and only the third
    // reaches fclose.
    if (other.stream == record.stream) ++sharing;
  }
  int result = 0;
  if (sharing == 1) {
    trace("closing last instance of " + record.path);
    result = std::fclose(record.stream);
  } else {
    trace("closing one of " + std::to_string(sharing) + " remaining instances of " + record.path);
  }
  // This frees the slot, so it has to follow the count and the fclose that still need the stream.
  record.stream = nullptr;
  record.path.clear();
  return result;
}

int Qvfseek(const int* handle, const int* offset, const int* whence) {
  QvFileRecord* record = openRecord(handle);
  if (record == nullptr || offset == nullptr || whence == nullptr) return 1;
  int64_t target;
  switch (*whence) {
    case kQvfSeekSet: target = *offset; break;
    // Summed in 64 bits so that it cannot wrap: 2,000,000,000 plus 500,000,000 gives
    // 2,500,000,000, which the range test below refuses.
    case kQvfSeekCur: target = static_cast<int64_t>(record->offset) + *offset; break;
    case kQvfSeekEnd: target = static_cast<int64_t>(record->size) + *offset; break;
    default: return 1;
  }
  // A position past the end is taken (the next read comes up short); one
  // before the start is not a position at all.
  if (target < 0 || target > INT_MAX) return 1;
  // The stream is not moved here; position() does that at the next read.
  record->offset = static_cast<int>(target);
  return 0;
}

int Qvfread(void* buffer, const unsigned* size, const int* count, const int* handle) {
  QvFileRecord* record = openRecord(handle);
  if (record == nullptr || buffer == nullptr || size == nullptr || count == nullptr) return 0;
  if (*size == 0 || *count <= 0) return 0;
  position(*record);
  const size_t n = std::fread(buffer, *size, static_cast<size_t>(*count), record->stream);
  // Reading exactly up to the last byte does not set the flag; the next read, which comes up
  // short, does.
  if (n < static_cast<size_t>(*count)) record->endFlag = 1;
  // Only whole items count. With 30 bytes left, ten items of 4 bytes give n = 7 and an advance of
  // 28; the stream may have gone on into the partial item, and the next position() brings it back.
  record->offset = clampToInt(static_cast<int64_t>(record->offset) + static_cast<int64_t>(n) * *size);
  return static_cast<int>(n);
}

int Qvfgetc(const int* handle) {
  QvFileRecord* record = openRecord(handle);
  if (record == nullptr) return -1;
  position(*record);
  const int c = std::fgetc(record->stream);
  if (c == EOF) {
    record->endFlag = 1;
    return -1;
  }
  record->offset = clampToInt(static_cast<int64_t>(record->offset) + 1);
  return c;
}

char* Qvfgets(char* buffer, const int* size, const int* handle) {
  QvFileRecord* record = openRecord(handle);
  if (record == nullptr || buffer == nullptr || size == nullptr || *size <= 0) return nullptr;
  position(*record);
  char* result = std::fgets(buffer, *size, record->stream);
  if (result != nullptr) {
    // A NUL byte in the line would end a count of the text early: the
    // stream knows how far it read.
    const long at = record->path.empty() ? -1 : std::ftell(record->stream);
    const size_t length = strnlen(buffer, static_cast<size_t>(*size));
    // For the line "ab", NUL, "cd", newline, strnlen gives 2 though 6 bytes were read, so the
    // stream's own position is preferred and the count is the fallback.
    record->offset = at >= 0 ? clampToInt(at)
                             : clampToInt(static_cast<int64_t>(record->offset) + static_cast<int64_t>(length));
  }
  return result;
}

int Qvfrewind(const int* handle) {
  if (QvFileRecord* record = openRecord(handle)) record->offset = 0;
  return 0;
}

int Qvftell(const int* handle) {
  QvFileRecord* record = openRecord(handle);
  return record ? record->offset : 0;
}

int Qvfsize(const int* handle) {
  QvFileRecord* record = openRecord(handle);
  // -1 stands both for a handle that is not open and for a size that could not be measured.
  return record ? record->size : -1;
}

int Qvfeof(const int* handle) {
  QvFileRecord* record = openRecord(handle);
  // A handle that is not open reports the end, so a loop that reads until the end stops.
  return record ? record->endFlag : 1;
}
