/*
 * Keeps the do-nothing fallback host as one static, built on first use.
 */
#include "world/WorldScriptHost.h"

WorldScriptHost::~WorldScriptHost() = default;

WorldScriptHost& WorldScriptHost::neutral() {
  static WorldScriptHost host;
  return host;
}
