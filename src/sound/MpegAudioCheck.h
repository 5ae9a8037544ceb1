#ifndef QV_SOUND_MPEGAUDIOCHECK_H
#define QV_SOUND_MPEGAUDIOCHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

// Looks at an MP3 file before the decoder is given it. The decoder reads the
// first frame it finds as a whole, past the end of a file that holds only
// the start of one, and it divides by zero on frames it reads out of step
// (where bytes were lost in the middle of a file). So a file is only handed
// over when it begins (after an ID3v2 tag, when it has one) with a whole,
// valid MPEG-1 or MPEG-2 audio frame (a frame sync, a known layer, a bitrate
// from the table, not "free" or the forbidden one, a known sample rate, and
// a frame length that fits in the file), and when its frames follow each
// other, each of the first one's version, layer and sample rate, up to the
// end of the file. The end may cut the last frame short, or be an ID3v1 tag
// (the last 128 bytes, starting "TAG"); other trailing tags are refused, as
// the decoder reads them as frames.
class MpegAudioCheck {
public:
  struct Frame {
    size_t offset = 0;  // where the first frame starts
    size_t length = 0;  // its bytes, header included
    int layer = 0;      // 1, 2 or 3
    int32_t bitrate = 0;     // bits per second
    int32_t sampleRate = 0;  // Hz
  };

  // Larger files are refused unread.
  static constexpr size_t kMaxFileBytes = 256u * 1024u * 1024u;

  // True with the first frame described when the image (the head of a file
  // of fileSize bytes) starts with a whole, valid frame.
  static bool findFirstFrame(const unsigned char* image, size_t size, size_t fileSize, Frame& frame);
  static bool findFirstFrame(const unsigned char* image, size_t size, Frame& frame) {
    return findFirstFrame(image, size, size, frame);
  }

  // The reason checkFile gives for a file it cannot open.
  static constexpr const char* kCannotOpen = "cannot be opened";

  // Checks the image of a whole file as above; false with the reason said
  // in words ("holds no whole MPEG audio frame at its start" and the like).
  static bool check(const unsigned char* image, size_t size, std::string& reason);
  // Reads the file and checks it; false with the reason (kCannotOpen for a
  // file that cannot be opened).
  static bool checkFile(const std::string& path, std::string& reason);

  // The length of a frame starting with the four header bytes, 0 when they
  // are no valid header.
  static size_t frameLength(const unsigned char* header, Frame* frame = nullptr);
};

#endif
