#include "system/ShellHost.h"

namespace {

ShellHost* gHost = nullptr;

}  // namespace

ShellHost::~ShellHost() = default;

ShellHost* ShellHost::installed() { return gHost; }

ShellHost* ShellHost::install(ShellHost* host) {
  ShellHost* previous = gHost;
  gHost = host;
  return previous;
}
