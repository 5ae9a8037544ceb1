#ifndef QV_TOOLS_SOUNDGEN_MUSICSCORE_H
#define QV_TOOLS_SOUNDGEN_MUSICSCORE_H

#include <string>
#include <vector>

// A piece of the game's music, read from its text score:
//
//   # a comment (from a '#' at the start of a line or after a blank)
//   tempo = 100            beats per minute
//   seed = 3               start of the noise generator
//   [voice]                each voice is mixed in, in order
//   wave = triangle        sine, square, saw, triangle or noise
//   level = 0.3            peak amplitude of a note, 0 to 1
//   pan = -0.5             -1 left .. 0 centre .. 1 right
//   attack = 0.01          each note's envelope (seconds; sustain is a
//   decay = 0.2            level): rise, fall to the sustain level, and the
//   sustain = 0.4          release that ends with the note
//   release = 0.1
//   gate = 0.9             the part of a note's beats that sounds
//   lowpass = 2000         one-pole low-pass cut-off in Hz (0: none)
//   vibrato = 5 0.004      rate in Hz and depth as a fraction of the pitch
//   drop = 0.4 0.1         the pitch falls to this ratio over these seconds
//   notes = C4 E4/2 r/1    notes and rests, each NAME or NAME/BEATS
//
// A note name is a letter A to G, an optional '#' or 'b' and an octave
// (A4 is 440 Hz); several names joined by '+' sound together; "r" is a rest
// and "x" a pitchless hit (for noise). Further notes lines go on where the
// last one ended. The piece lasts as long as its longest voice; a shorter
// voice starts again from its first note until the end.
class MusicScore {
public:
  enum class Wave { Sine, Square, Saw, Triangle, Noise };

  struct Note {
    double beat = 0.0;   // from the start of the voice's pattern
    double beats = 1.0;  // how long
    std::vector<double> frequencies;  // empty: a rest; 0: a hit
  };

  struct Voice {
    Wave wave = Wave::Sine;
    double level = 0.3;
    double pan = 0.0;
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.02;
    double gate = 1.0;
    double lowpass = 0.0;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;
    double dropRatio = 1.0;
    double dropTime = 0.0;
    std::vector<Note> notes;
    double patternBeats = 0.0;
  };

  // Reads the score text; false with a message naming the line.
  bool parse(const std::string& text, std::string& error);
  // The whole piece in seconds.
  double length() const;

  double tempo = 0.0;
  unsigned seed = 1;
  std::vector<Voice> voices;

private:
  bool setVoice(Voice& voice, const std::string& key, const std::vector<std::string>& values, std::string& error);
  static bool addNotes(Voice& voice, const std::vector<std::string>& words, std::string& error);
};

#endif
