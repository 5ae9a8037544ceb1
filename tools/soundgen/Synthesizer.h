#ifndef QV_TOOLS_SOUNDGEN_SYNTHESIZER_H
#define QV_TOOLS_SOUNDGEN_SYNTHESIZER_H

#include "SoundDescription.h"

#include <cstdint>
#include <vector>

// Renders a sound description to mono 16-bit samples. The same description
// gives the same samples every time: the noise comes from a generator of
// its own, seeded by the description.
class Synthesizer {
public:
  static constexpr int kRate = 22050;

  static std::vector<int16_t> render(const SoundDescription& description);

private:
  static void addVoice(const SoundDescription& description, const SoundDescription::Voice& voice,
                       std::vector<double>& mix, uint32_t& noiseState);
};

#endif
