// MT19937 pseudo-random generator handing out 31-bit non-negative integers.
#pragma once

#include <cstdint>

struct TPMersenneTwisterData {
  static constexpr int kWordCount = 624;

  // Draws left before the words must be regenerated; a draw that brings it to 0 regenerates.
  std::int32_t remaining;
  // Index of the word the next draw tempers. An index rather than a pointer keeps copies sound.
  std::int32_t cursor;
  std::uint32_t words[kWordCount];
};

class TPMersenneTwister : public TPMersenneTwisterData {
 public:
  explicit TPMersenneTwister(std::uint32_t seedValue);
  virtual ~TPMersenneTwister();

  // The standard 32-bit initialisation; the next draw regenerates before tempering.
  void seed(std::uint32_t seedValue);
  // Twists all 624 words in place.
  void regenerate();
  // The next tempered word shifted right by one: 0 ... 2147483647.
  std::int32_t nextInt31();
};
