/*
 * Builds the shared text palette once, in the constructor, and derives faded and darkened colours
 * from it. The table lives at file scope and is filled when getInstance first makes the object.
 */
#include "gui/ConsoleColors.h"

#include "gui/GuiMode.h"
#include "gui/TextBoxPeerImpl.h"
#include "util/ErrorLog.h"

namespace {

constexpr int kHighlightColor = 8;

std::vector<Color> gTable;

}  // namespace

ConsoleColors* ConsoleColors::getInstance() {
  static ConsoleColors* instance = new ConsoleColors;
  return instance;
}

ConsoleColors::ConsoleColors() {
  // The selection bit is the smallest power of two not below the number of
  // base colours, so that it points past them.
  int bit = 1;
  while (bit < kBaseColors) bit *= 2;
  if (bit >= 0x100) ErrorLog::suspend("ConsoleColors", __LINE__, "bit < 0x100");
  TextBoxPeerImpl::setSelectionBit(static_cast<signed char>(bit));
  // With bit at 16 the table gets 32 entries, all highlighted at first; the loop then overwrites 0
  // to 15. Index 13 with the selection bit added is 29, a highlighted entry.
  gTable.assign(static_cast<size_t>(2 * bit), Color(kHighlightColor));
  for (int i = 0; i < kBaseColors; ++i) gTable[static_cast<size_t>(i)] = Color(i);
}

std::vector<Color>& ConsoleColors::table() { return gTable; }

Color ConsoleColors::faded(int index, float opacity) {
  const std::vector<Color>& colors = table();
  // The sign is tested first, since a negative index would turn huge in the cast. White from a bad
  // index is faded too.
  Color color = index >= 0 && static_cast<size_t>(index) < colors.size() ? colors[static_cast<size_t>(index)]
                                                                          : Color(255, 255, 255);
  color.setAlpha(static_cast<unsigned>(gui::truncateToInt(static_cast<float>(color.getAlpha()) * opacity)));
  return color;
}

Color ConsoleColors::darkened(int index, float factor) {
  // Reads Color's palette, not the table, so changes made through table() do not show here.
  Color color(index);
  color.setRed(static_cast<unsigned>(gui::truncateToInt(static_cast<float>(color.getRed()) * factor)));
  color.setGreen(static_cast<unsigned>(gui::truncateToInt(static_cast<float>(color.getGreen()) * factor)));
  color.setBlue(static_cast<unsigned>(gui::truncateToInt(static_cast<float>(color.getBlue()) * factor)));
  return color;
}
