/*
 * Fills a SoundDescription from its text, one line at a time. parse strips comments, splits each
 * line into a key and its words, and passes them to setGlobal before the first [voice] and to
 * setVoice after it. The first line either of them refuses ends the reading with its message.
 */
#include "SoundDescription.h"
#include "TextFields.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

using soundgen::number;
using soundgen::numbers;
using soundgen::trim;

// Fields are set as lines are read and nothing is reset first, so a failed parse leaves the object
// partly filled and a second one adds to its voices. The two checks after the loop concern the
// whole text, so their messages carry no line number.
bool SoundDescription::parse(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  Voice* voice = nullptr;
  while (std::getline(in, raw)) {
    ++lineNumber;
    // A '#' anywhere in a line starts a comment, so no value can contain one.
    const size_t hash = raw.find('#');
    const std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (line.empty()) continue;
    std::string problem;
    if (line == "[voice]") {
      voices.emplace_back();
      // Adding a voice can move the whole vector, so the pointer is taken afresh each time.
      voice = &voices.back();
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      problem = "expected key = value";
    } else {
      const std::string key = trim(line.substr(0, equals));
      std::istringstream words(line.substr(equals + 1));
      std::vector<std::string> values;
      for (std::string word; words >> word;) values.push_back(word);
      // Once a voice has begun, length, loop and seed are refused as unknown keys.
      const bool ok = voice ? setVoice(*voice, key, values, problem) : setGlobal(key, values, problem);
      if (ok) continue;
    }
    error = "line " + std::to_string(lineNumber) + ": " + problem;
    return false;
  }
  // The length starts at 0, so a text that never sets it also fails here.
  if (length <= 0.0) {
    error = "the length must be above 0";
    return false;
  }
  if (voices.empty()) {
    error = "no [voice]";
    return false;
  }
  return true;
}

bool SoundDescription::setGlobal(const std::string& key, const std::vector<std::string>& values, std::string& error) {
  double v[1];
  if (key == "length") return numbers(values, 1, &length, error);
  if (key == "loop") {
    if (values.size() == 1 && (values[0] == "yes" || values[0] == "no")) {
      loop = values[0] == "yes";
      return true;
    }
    error = "loop is yes or no";
    return false;
  }
  if (key == "seed") {
    if (!numbers(values, 1, v, error)) return false;
    // The cast drops any fraction: 3.7 gives seed 3.
    seed = static_cast<unsigned>(v[0]);
    return true;
  }
  error = "unknown key '" + key + "'";
  return false;
}

bool SoundDescription::setVoice(Voice& voice, const std::string& key, const std::vector<std::string>& values,
                                std::string& error) {
  if (key == "wave") {
    // No word, or more than one, is treated as an unknown wave.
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
  // The targets point into the voice passed in, so the table is built on each call. A new key that
  // takes one number needs only a row here; its range is not checked.
  const Field single[] = {
      {"frequency", &voice.frequency}, {"sweep", &voice.sweep},       {"level", &voice.level},
      {"start", &voice.start},         {"duration", &voice.duration}, {"attack", &voice.attack},
      {"decay", &voice.decay},         {"sustain", &voice.sustain},   {"release", &voice.release},
      {"lowpass", &voice.lowpass},     {"lowpassEnd", &voice.lowpassEnd},
  };
  for (const Field& field : single) {
    if (key == field.key) return numbers(values, 1, field.target, error);
  }
  // Both numbers are read here first, so a bad second one leaves the voice's rate and depth as
  // they were.
  double pair[2];
  if (key == "vibrato" || key == "tremolo") {
    if (!numbers(values, 2, pair, error)) return false;
    (key == "vibrato" ? voice.vibratoRate : voice.tremoloRate) = pair[0];
    (key == "vibrato" ? voice.vibratoDepth : voice.tremoloDepth) = pair[1];
    return true;
  }
  error = "unknown key '" + key + "'";
  return false;
}
