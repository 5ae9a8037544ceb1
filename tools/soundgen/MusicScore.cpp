/*
 * Reads a line-based text score into voices, each holding notes placed on a beat axis. parse
 * strips comments, splits "key = value" lines and sends them to the score itself until the first
 * [voice], and to the latest voice from then on. setVoice stores the sound settings, while
 * addNotes turns note words into frequencies and advances the voice's patternBeats, which length
 * later converts to seconds. Errors travel up as text, and parse puts the line number in front.
 */
#include "MusicScore.h"
#include "TextFields.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

using soundgen::number;
using soundgen::numbers;
using soundgen::trim;

// A comment starts with '#' at the start of a line or after a blank; the
// '#' of a sharp note such as F#4 is part of the note.
std::string withoutComment(const std::string& line) {
  // Goes on past a '#' that belongs to a note: in "F#4 # lead" the first follows 'F' and is kept,
  // the second follows a blank and cuts the line.
  for (size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
    if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') return line.substr(0, at);
  }
  return line;
}

// The frequency of a note name such as "C4", "F#3" or "Bb2".
bool pitch(const std::string& name, double& frequency) {
  static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  // Two characters is the shortest valid name, and the check makes name[1] readable below.
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
  int semitone = kSemitones[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#') {
    ++semitone;
    ++at;
  } else if (name[at] == 'b') {
    --semitone;
    ++at;
  }
  // Exactly one octave digit must remain. For "F#" the length test fails first, so name[at] is not
  // read past the end.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return false;
  // Numbers semitones so that C4 is 60 and A4 is 12 * 5 + 9 = 69, which gives exactly 440 Hz.
  // Accidentals may cross the octave: Cb4 becomes 59, the same as B3.
  const int midi = 12 * (name[at] - '0' + 1) + semitone;
  frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

}  // namespace

// On failure the settings and voices read so far stay in the object, so a caller should use the
// score only after true.
bool MusicScore::parse(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  Voice* voice = nullptr;
  while (std::getline(in, raw)) {
    ++lineNumber;
    const std::string line = trim(withoutComment(raw));
    if (line.empty()) continue;
    if (line == "[voice]") {
      voices.emplace_back();
      // Taken anew after each emplace_back, since growing the vector can move the voices and leave
      // an older pointer dangling.
      voice = &voices.back();
      continue;
    }
    std::string problem;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      problem = "expected key = value";
    } else {
      const std::string key = trim(line.substr(0, equals));
      std::istringstream words(line.substr(equals + 1));
      std::vector<std::string> values;
      for (std::string word; words >> word;) values.push_back(word);
      double v = 0.0;
      bool ok = false;
      // There is no way back to the score's own keys: "tempo" after a [voice] line goes to
      // setVoice and is reported as unknown.
      if (voice != nullptr) {
        ok = setVoice(*voice, key, values, problem);
      } else if (key == "tempo") {
        ok = numbers(values, 1, &tempo, problem);
      } else if (key == "seed") {
        ok = numbers(values, 1, &v, problem);
        seed = static_cast<unsigned>(v);
      } else {
        problem = "unknown key '" + key + "'";
      }
      if (ok) continue;
    }
    error = "line " + std::to_string(lineNumber) + ": " + problem;
    return false;
  }
  if (tempo <= 0.0) {
    error = "the tempo must be above 0";
    return false;
  }
  if (voices.empty()) {
    error = "no [voice]";
    return false;
  }
  // Rests are not stored as notes, so a voice made up only of rests is rejected here too.
  for (const Voice& v : voices) {
    if (v.notes.empty()) {
      error = "a voice without notes";
      return false;
    }
  }
  return true;
}

// The longest voice sets the length: 8 beats at tempo 120 last 8 * 60 / 120 = 4 seconds. The tempo
// test avoids dividing by zero on a score that was not parsed successfully.
double MusicScore::length() const {
  double beats = 0.0;
  for (const Voice& voice : voices) beats = std::max(beats, voice.patternBeats);
  return tempo > 0.0 ? beats * 60.0 / tempo : 0.0;
}

bool MusicScore::setVoice(Voice& voice, const std::string& key, const std::vector<std::string>& values,
                          std::string& error) {
  if (key == "notes") return addNotes(voice, values, error);
  if (key == "wave") {
    // Anything but exactly one value becomes an empty name, which matches no wave and ends in the
    // error below.
    const std::string name = values.size() == 1 ? values[0] : std::string();
    if (name == "sine") voice.wave = Wave::Sine;
    else if (name == "square") voice.wave = Wave::Square;
    else if (name == "saw") voice.wave = Wave::Saw;
    else if (name == "triangle") voice.wave = Wave::Triangle;
    else if (name == "noise") voice.wave = Wave::Noise;
    else {
      error = "unknown wave '" + name + "'";
      return false;
    }
    return true;
  }
  struct Field {
    const char* key;
    double* target;
  };
  // Rebuilt on every call because the pointers lead into the voice passed in.
  const Field single[] = {
      {"level", &voice.level},     {"pan", &voice.pan},   {"attack", &voice.attack},   {"decay", &voice.decay},
      {"sustain", &voice.sustain}, {"release", &voice.release}, {"gate", &voice.gate}, {"lowpass", &voice.lowpass},
  };
  for (const Field& field : single) {
    if (key == field.key) return numbers(values, 1, field.target, error);
  }
  // Both numbers are read into a local pair first, so a bad line leaves the voice's two fields as
  // they were.
  double pair[2];
  if (key == "vibrato" || key == "drop") {
    if (!numbers(values, 2, pair, error)) return false;
    (key == "vibrato" ? voice.vibratoRate : voice.dropRatio) = pair[0];
    (key == "vibrato" ? voice.vibratoDepth : voice.dropTime) = pair[1];
    return true;
  }
  error = "unknown key '" + key + "'";
  return false;
}

// Places words one after another, starting where the voice's previous notes line ended, so a
// pattern may span several lines. In a new voice "C4+E4/2 r/1 x/0.5" gives a chord at beat 0,
// silence from 2 to 3, an x at beat 3, and patternBeats 3.5.
bool MusicScore::addNotes(Voice& voice, const std::vector<std::string>& words, std::string& error) {
  for (const std::string& word : words) {
    Note note;
    note.beat = voice.patternBeats;
    const size_t slash = word.find('/');
    const std::string names = word.substr(0, slash);
    // Without a slash the note keeps its default length, and substr(0, npos) above has taken the
    // whole word as names.
    if (slash != std::string::npos && (!number(word.substr(slash + 1), note.beats) || note.beats <= 0.0)) {
      error = "bad length in '" + word + "'";
      return false;
    }
    // An "x" is stored with frequency 0, which keeps it apart from a rest, whose frequency list
    // stays empty.
    if (names == "x") {
      note.frequencies.push_back(0.0);
    } else if (names != "r") {
      std::istringstream parts(names);
      for (std::string name; std::getline(parts, name, '+');) {
        double frequency = 0.0;
        if (!pitch(name, frequency)) {
          error = "bad note '" + word + "'";
          return false;
        }
        note.frequencies.push_back(frequency);
      }
    }
    // Time advances for rests as well, although only words with frequencies are stored; otherwise
    // later notes would start too early.
    voice.patternBeats += note.beats;
    if (!note.frequencies.empty()) voice.notes.push_back(note);
  }
  return true;
}
