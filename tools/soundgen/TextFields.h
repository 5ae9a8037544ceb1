#ifndef QV_TOOLS_SOUNDGEN_TEXTFIELDS_H
#define QV_TOOLS_SOUNDGEN_TEXTFIELDS_H

#include <string>
#include <vector>

// The field readers the sound descriptions and the music scores share.
namespace soundgen {

// The text without blanks, tabs and carriage returns at either end.
std::string trim(const std::string& text);
// A whole finite number, or false.
bool number(const std::string& text, double& value);
// Exactly count numbers into out; otherwise false with the reason in error.
bool numbers(const std::vector<std::string>& values, size_t count, double* out, std::string& error);

}  // namespace soundgen

#endif
