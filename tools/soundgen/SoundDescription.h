#ifndef QV_TOOLS_SOUNDGEN_SOUNDDESCRIPTION_H
#define QV_TOOLS_SOUNDGEN_SOUNDDESCRIPTION_H

#include <string>
#include <vector>

// What one generated sound is made of, read from its text description:
//
//   # a comment
//   length = 0.25          seconds of the whole sound
//   loop = yes             a seamless loop (whole cycles, no envelope)
//   seed = 7               start of the noise generator
//   [voice]                each voice is mixed in, in order
//   wave = sine            sine, square, saw, triangle or noise
//   frequency = 440        Hz at the voice's start
//   sweep = 220            Hz at its end (default: no sweep)
//   level = 0.8            peak amplitude, 0 to 1
//   start = 0.0            seconds from the start of the sound
//   duration = 0.2         seconds (default: to the end)
//   attack = 0.01          envelope: rise, fall to the sustain level,
//   decay = 0.05           sustain level, and the release at the end
//   sustain = 0.6
//   release = 0.1
//   lowpass = 3000         one-pole low-pass cut-off in Hz (0: none),
//   lowpassEnd = 300       swept to this one by the end
//   vibrato = 6 0.02       rate in Hz and depth as a fraction of the frequency
//   tremolo = 8 0.3        rate in Hz and depth as a fraction of the level
class SoundDescription {
public:
  enum class Wave { Sine, Square, Saw, Triangle, Noise };

  struct Voice {
    Wave wave = Wave::Sine;
    double frequency = 440.0;
    double sweep = -1.0;  // below 0: the start frequency throughout
    double level = 0.5;
    double start = 0.0;
    double duration = -1.0;  // below 0: to the end of the sound
    double attack = 0.0;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.0;
    double lowpass = 0.0;
    double lowpassEnd = -1.0;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;
    double tremoloRate = 0.0;
    double tremoloDepth = 0.0;
  };

  // Reads the description text; false with a message naming the line.
  bool parse(const std::string& text, std::string& error);

  double length = 0.0;
  bool loop = false;
  unsigned seed = 1;
  std::vector<Voice> voices;

private:
  bool setGlobal(const std::string& key, const std::vector<std::string>& values, std::string& error);
  bool setVoice(Voice& voice, const std::string& key, const std::vector<std::string>& values, std::string& error);
};

#endif
