#include "template/TemplateHost.h"

#include "template/TemplateFile.h"

#include <ostream>

namespace kint {

namespace {

TemplateHost* gHost = nullptr;

}  // namespace

TemplateHost::~TemplateHost() {
  if (gHost == this) gHost = nullptr;
}

TemplateFile::~TemplateFile() = default;

void setTemplateHost(TemplateHost* host) {
  gHost = host;
}

TemplateHost* templateHost() {
  return gHost;
}

void writePosition(std::ostream& stream) {
  if (gHost != nullptr) {
    gHost->writePosition(stream);
  } else {
    stream << " at end of template file";
  }
}

}  // namespace kint
