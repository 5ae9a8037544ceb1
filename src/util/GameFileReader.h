#ifndef QV_UTIL_GAMEFILEREADER_H
#define QV_UTIL_GAMEFILEREADER_H

#include <iosfwd>
#include <memory>
#include <string>

// How the core services read a game file (a console script run with exec,
// the message catalogue) by its name relative to the program directory,
// such as "text/default.cfg".
//
// The asset layer owns the real game-file handle, which finds a name in pak
// archives and loose files alike; the core cannot call it, since it sits
// below the asset layer. So the core reads through this interface, and the
// asset layer installs, at start-up, an opener (GameFileOpener) whose
// readers forward to its handle:
//   eof       -> the handle's end-of-file test
//   getline   -> the handle's line reader (same buffer rule and results)
//   getStream -> the handle's input stream
//   close     -> the handle's close
// Until an opener is installed, readers open loose files under the working
// directory (the program directory the game runs from), see LooseGameFile.
class GameFileReader {
public:
  GameFileReader() = default;
  GameFileReader(const GameFileReader&) = delete;
  GameFileReader& operator=(const GameFileReader&) = delete;
  virtual ~GameFileReader();

  // True at end of file, and for a file that could not be opened (so a
  // reader's "at end straight after opening" is the failed-open test).
  virtual bool eof() = 0;
  // Reads at most size - 1 bytes into the buffer, stopping after a line
  // feed, and ends the text with a zero byte. 1 when something was stored,
  // -1 when nothing was (at the end, after a read error, or not open), 0
  // for a buffer shorter than 2 bytes.
  virtual int getline(char* buffer, int size) = 0;
  // The file's input stream, or null when the file is not open.
  virtual std::istream* getStream() = 0;
  virtual void close() = 0;

  // Opens the named game file through the installed opener. Never null: a
  // file that cannot be opened gives a reader that is at its end.
  static std::unique_ptr<GameFileReader> open(const std::string& name);
};

#endif
