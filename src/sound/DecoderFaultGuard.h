#ifndef QV_SOUND_DECODERFAULTGUARD_H
#define QV_SOUND_DECODERFAULTGUARD_H

#include <functional>

// The MP3 decoder divides by zero on some damaged frames whose headers are
// all valid, on its own decoding thread or on the thread that asks it for
// samples. Once installed, an arithmetic fault raised by the decoder
// library's own code returns to the run() that called into the decoder, or,
// on the decoder's own thread, ends that thread; the music stops and the
// game goes on. A fault anywhere else gets the handling it had before, as if
// the guard were not there.
class DecoderFaultGuard {
public:
  // Calls the body, which calls into the decoder; false when a fault in the
  // decoder cut it short (the decoder's state is unknown then, and the
  // stream must not be used again, not even to delete it).
  static bool run(const std::function<void()>& body);
  // Installs the guard once per process; later calls do nothing. False when
  // the decoder library's code could not be found (then nothing is
  // installed).
  static bool install();
  // True when the address lies in the decoder library's code.
  static bool inDecoder(const void* address);
};

#endif
