#ifndef QV_TEMPLATE_TEMPLATERUNNER_H
#define QV_TEMPLATE_TEMPLATERUNNER_H

#include "template/Ref.h"

namespace kint {

class FileDict;

// Compiles a template file into its dictionary entry. A compile error
// leaves the entry without compiled code and is passed on.
void compileTemplate(FileDict* file);
// Enters a template: compiles it the first time, runs its initialisation
// once and then its body. A template already in use is refused with a
// warning.
void enterTemplate(const char* fileName);
// Enters the template and finishes the output areas; returns the run level.
// An error reaching it ends the run with the fatal "Code generation
// aborted.".
int runTemplateFile(const char* fileName);

// Reads a list file: its whole content is one constant expression. nil,
// after the warning "Can't read file", when it cannot be read.
Ref readListFile(const char* fileName);

// Installs the layer of template files as the interpreter's host.
void installTemplateHost();

}  // namespace kint

#endif
