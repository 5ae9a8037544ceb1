#ifndef QV_TOOLS_TEXGEN_TEXTUREGENERATOR_H
#define QV_TOOLS_TEXGEN_TEXTUREGENERATOR_H

#include <cstdint>
#include <string>
#include <vector>

// Makes the game's Targa textures from a list of descriptions, one a line:
//   NAME KIND WIDTH HEIGHT VALUES... [to VALUES...]
// KIND is solid (r g b [a]), checker (cell r g b r g b), gradient (stops of
// v r g b, v from 0 at the first row to 1 at the last, ascending), stripe
// (the same across the width), arrow (r g b), dot (r g b: the colour with an
// alpha falling from the centre to the edge), or clock or relay (r g b r g
// b: a clock face or a relay's symbol in the second colour on the first).
// Colours are 0 to 255; sizes powers of two up to 256. A name ending in
// "_aNN.tga" makes the frames "_a00" to "_aNN", the values going from the
// first list to the one after "to" (the same count of values).
class TextureGenerator {
public:
  struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    bool alpha = false;
    std::vector<uint8_t> rgba;  // first row is the file's first (v = 0)
  };

  // Every picture of the list; false with a message naming the line.
  static bool generate(const std::string& list, std::vector<Picture>& out, std::string& error);
  // Writes every picture into the folder (a temporary file renamed into
  // place each).
  static bool writeAll(const std::vector<Picture>& pictures, const std::string& folder, std::string& error);
};

#endif
