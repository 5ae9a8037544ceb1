/*
 * Passes text between the GUI and the platform's clipboard layer, which getInstance sets up once
 * before a put or get.
 */
#include "gui/Clipboard.h"

#include "util/linux/vesk_clipboard.h"

Clipboard& Clipboard::getInstance() {
  static Clipboard* instance = nullptr;
  if (instance == nullptr) {
    vesk_initclipboard();
    instance = new Clipboard;
  }
  return *instance;
}

void Clipboard::put(const std::string& text) { vesk_putclipboard(text.c_str()); }

const std::string& Clipboard::get() {
  mText = vesk_getclipboard();
  return mText;
}
