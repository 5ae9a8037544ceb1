/*
 * Keeps mOutput pointing at either the open file or the null stream, so log can write without
 * testing for a file.
 */
#include "app/MessageLogger.h"

#include "util/ErrorLog.h"

void MessageLogger::openFile(const char* path) {
  closeFile();
  auto file = std::make_unique<vesk_ofstream>();
  file->open(path != nullptr ? path : "", std::ios::out | std::ios::app);
  if (!file->is_open() || file->fail()) {
    ErrorLog::printError("MessageLogger: cannot open the message log %s\n", path != nullptr ? path : "(none)");
    return;
  }
  // Only a file that did open is kept, so isOpen stays false after a failure.
  mFile = std::move(file);
  mOutput = mFile.get();
}

void MessageLogger::closeFile() {
  if (mFile == nullptr) return;
  mFile->close();
  mFile.reset();
  mOutput = &mNull;
}

void MessageLogger::log(const std::string& line) {
  *mOutput << line << '\n';
  mOutput->flush();
}
