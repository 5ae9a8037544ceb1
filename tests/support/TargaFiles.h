#ifndef QV_TESTS_SUPPORT_TARGAFILES_H
#define QV_TESTS_SUPPORT_TARGAFILES_H

#include <cstdint>
#include <string>
#include <vector>

namespace qvtest {

// Writes a Targa picture with the asset layer's writer into a folder of the
// test's own and files it in the process's asset tree under its game name
// ("textures/Sky.tga"), replacing an entry of that name. The pixels are
// red, green, blue (and alpha for 4 bytes per pixel), first row first;
// none given means black. Answers the path written.
std::string fileTarga(const std::string& gameName, int width, int height, int bytesPerPixel = 3,
                      const std::vector<uint8_t>& pixels = {});

// The same picture of one colour.
std::string fileTargaOfColour(const std::string& gameName, int width, int height, const std::vector<uint8_t>& colour);

// Writes bottom-up RGBA pixels read back from a window as a Targa picture
// beside the test, for a person to look at.
void keepPicture(const std::vector<uint8_t>& rgba, int width, int height, const std::string& name);

}  // namespace qvtest

#endif
