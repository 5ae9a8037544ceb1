#ifndef QV_TEMPLATE_KINTERROR_H
#define QV_TEMPLATE_KINTERROR_H

namespace kint {

// Thrown by a fatal error of the template language after its message has
// been written to the error stream. Nothing inside the interpreter catches
// it; the embedding interface does.
class KintError {};

}  // namespace kint

#endif
