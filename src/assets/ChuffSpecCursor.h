#ifndef QV_ASSETS_CHUFFSPECCURSOR_H
#define QV_ASSETS_CHUFFSPECCURSOR_H

#include <cstdint>
#include <string>

// A read position in the text of a CHUFF header line. Reading past the end
// gives the character 0 and does not move.
class ChuffSpecCursor {
public:
  explicit ChuffSpecCursor(std::string text, size_t position = 0)
      : mText(std::move(text)), mPosition(position) {}

  char peek() const { return atEnd() ? '\0' : mText[mPosition]; }
  char next() { return atEnd() ? '\0' : mText[mPosition++]; }
  void back() { if (mPosition > 0) --mPosition; }
  bool atEnd() const { return mPosition >= mText.size(); }
  // Consumes text when the cursor stands at it.
  bool consume(const std::string& text);
  // Moves to the next ',' (leaving it unconsumed) or to the end.
  void skipToComma();
  size_t position() const { return mPosition; }
  const std::string& text() const { return mText; }

private:
  std::string mText;
  size_t mPosition;
};

// Reads one or more decimal digits. False, with the cursor where it was, when
// there is no digit or the number does not fit 32 bits.
bool parseDecimal(ChuffSpecCursor& cursor, uint32_t& value);

#endif
