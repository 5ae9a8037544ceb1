/*
 * Holds one link pointer, null at first; replacing it deletes nothing.
 */
#include "graphics/WorldLink.h"

namespace graphics {

namespace {
WorldLink* sLink = nullptr;
}  // namespace

void setWorldLink(WorldLink* link) { sLink = link; }

WorldLink* worldLink() { return sLink; }

}  // namespace graphics
