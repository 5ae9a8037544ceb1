#include "system/ScreensHost.h"

namespace {

ScreensHost* gHost = nullptr;

}  // namespace

ScreensHost::~ScreensHost() = default;

ScreensHost* ScreensHost::installed() { return gHost; }

ScreensHost* ScreensHost::install(ScreensHost* host) {
  ScreensHost* previous = gHost;
  gHost = host;
  return previous;
}
