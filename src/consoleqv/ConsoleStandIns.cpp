#include "consoleqv/ConsoleStandIns.h"

#include "gui/Alphabet.h"

namespace {

// The outline and the name in the console's green.
const Color kOutlineColor(0, 128, 0);
constexpr float kNameInset = 60.0f;

}  // namespace

void StandInWiringPanel::drawSelf() {
  drawBorder(kOutlineColor, 0);
  const math::Point& at = getPosition().point();
  Alphabet::getInstance()->drawString(getName(), at.x + kNameInset, at.z + kNameInset, kOutlineColor, getAlpha(),
                                      Alphabet::kMedium);
}
