#ifndef QV_VM_ITEMMARKS_H
#define QV_VM_ITEMMARKS_H

#include <algorithm>
#include <cstdint>

// A bit per heap item, 64 items to a word: sets (or clears) the bits of
// the count items from first on. A count of 0 or less changes nothing.
inline void markItems(uint64_t* words, int32_t first, int32_t count, bool on) {
  if (count <= 0) return;
  const size_t begin = static_cast<size_t>(first);
  const size_t last = begin + static_cast<size_t>(count) - 1;
  const size_t firstWord = begin / 64;
  const size_t lastWord = last / 64;
  uint64_t head = ~uint64_t{0} << (begin % 64);
  const uint64_t tail = ~uint64_t{0} >> (63 - last % 64);
  if (firstWord == lastWord) head &= tail;
  words[firstWord] = on ? words[firstWord] | head : words[firstWord] & ~head;
  if (firstWord == lastWord) return;
  std::fill(words + firstWord + 1, words + lastWord, on ? ~uint64_t{0} : uint64_t{0});
  words[lastWord] = on ? words[lastWord] | tail : words[lastWord] & ~tail;
}

// markItems(words, first, count, false), with the bits of a short run in
// one word cleared at once.
inline void unmarkItems(uint64_t* words, int32_t first, int32_t count) {
  const uint32_t bit = static_cast<uint32_t>(first) % 64;
  if (count > 0 && bit + static_cast<uint32_t>(count) <= 64) {
    const uint64_t run = (~uint64_t{0} >> (64 - static_cast<uint32_t>(count))) << bit;
    words[static_cast<uint32_t>(first) / 64] &= ~run;
    return;
  }
  markItems(words, first, count, false);
}

#endif
