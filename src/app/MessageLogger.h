#ifndef QV_APP_MESSAGELOGGER_H
#define QV_APP_MESSAGELOGGER_H

// The transcript of the game's user-level messages, in a text file chosen at
// run time. Until a file is opened, and after it is closed, lines are
// dropped. A file that cannot be opened is reported, and lines are dropped
// until another one opens.
#include "event/Event.h"
#include "event/EventHandler.h"
#include "util/Singleton.h"
#include "util/basic_onopstream.h"
#include "util/linux/vesk_ofstream.h"

#include <memory>
#include <ostream>
#include <string>

class MessageLogger : public Singleton<MessageLogger>, public event::EventHandler {
public:
  MessageLogger() = default;

  // Closes the current file, then opens the path for appending (a relative
  // path in the preferences directory).
  void openFile(const char* path);
  void closeFile();
  // Writes the line and a line end, and flushes it to disk.
  void log(const std::string& line);

  bool isOpen() const { return mFile != nullptr; }
  bool handleEvent(Event&) override { return false; }

private:
  onopstream mNull;
  std::ostream* mOutput = &mNull;
  std::unique_ptr<vesk_ofstream> mFile;
};

#endif
