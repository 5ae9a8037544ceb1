#ifndef QV_GRAPHICS_ANIMATIONBINDING_H
#define QV_GRAPHICS_ANIMATIONBINDING_H

#include <string>

namespace graphics {

class KeyframeHelper;

// Whether an animation's target (lower-cased) applies to the node at the
// lower-case path: the same path, an empty target, or a "prefix/*" pattern
// whose prefix begins the path.
bool animationTargetMatches(const std::string& target, const std::string& path);

// Enables the helper's animations meant for the node and disables the
// others; an enabled animation named "loop" starts at once, looping.
void bindNodeAnimations(KeyframeHelper& helper, const std::string& path);

}  // namespace graphics

#endif
