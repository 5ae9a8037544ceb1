#ifndef QV_TEMPLATE_TEMPLATEFILE_H
#define QV_TEMPLATE_TEMPLATEFILE_H

namespace kint {

// The loaded file whose text produced an opcode node. Dumps and tracebacks
// print its name; TARGET_GEN reads text lines from it again at run time.
class TemplateFile {
public:
  TemplateFile() = default;
  TemplateFile(const TemplateFile&) = delete;
  TemplateFile& operator=(const TemplateFile&) = delete;
  virtual ~TemplateFile();

  virtual const char* fileName() const = 0;
  // Positions the file at a byte offset from its start; false on failure.
  virtual bool seekTo(long offset) = 0;
  // Reads characters up to and including the next line feed, at most
  // size - 1 of them, into the buffer and terminates it; a carriage return
  // and line feed read as one line feed. Returns the number of characters
  // read, or -1 at the end of the file or on failure.
  virtual int readChunk(char* buffer, int size) = 0;
};

}  // namespace kint

#endif
