#include "system/LayoutHost.h"

namespace {

LayoutHost* gHost = nullptr;

}  // namespace

LayoutHost::~LayoutHost() = default;

LayoutHost* LayoutHost::installed() { return gHost; }

LayoutHost* LayoutHost::install(LayoutHost* host) {
  LayoutHost* previous = gHost;
  gHost = host;
  return previous;
}
