#ifndef QV_CONSTRUCTION_CONSTRUCTIONINSTALL_H
#define QV_CONSTRUCTION_CONSTRUCTIONINSTALL_H

namespace construction {
// Sets the console's drag-cursor drawer (the drag cursor's frame step) and
// installs the component catalogue; start-up calls it once.
void install();
}  // namespace construction

#endif
