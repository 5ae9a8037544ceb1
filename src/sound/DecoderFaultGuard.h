#ifndef QV_SOUND_DECODERFAULTGUARD_H
#define QV_SOUND_DECODERFAULTGUARD_H

// The MP3 decoder divides by zero on some damaged frames whose headers are
// all valid, on its own decoding thread. Once installed, an arithmetic fault
// raised by the decoder library's own code ends only that thread: the music
// stops (the feed finds no more samples and is left behind when the music is
// ended, see OpenAL), and the game goes on. A fault anywhere else gets the
// handling it had before, as if the guard were not there.
class DecoderFaultGuard {
public:
  // Installs the guard once per process; later calls do nothing. False when
  // the decoder library's code could not be found (then nothing is
  // installed).
  static bool install();
  // True when the address lies in the decoder library's code.
  static bool inDecoder(const void* address);
};

#endif
