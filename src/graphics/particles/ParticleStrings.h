#ifndef QV_GRAPHICS_PARTICLES_PARTICLESTRINGS_H
#define QV_GRAPHICS_PARTICLES_PARTICLESTRINGS_H

// Checks on the values read from a particle component string. The strings
// come from scripts, so a value that is not a finite number counts as not
// read, and a particle count must lie within what one system can hold.
namespace graphics {

// How many of the leading read values are finite: the values read up to
// the first one that is not.
int finitePrefix(const float* values, int read);
bool allFinite(const float* values, int count);
// 0 to the most particles a system holds.
bool isParticleCount(double count);

}  // namespace graphics

#endif
