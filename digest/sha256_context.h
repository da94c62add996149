// SHA-256 message digest (FIPS 180-2) over a byte string fed in pieces.
#pragma once

#include "digest/sha_context_base.h"

class Sha256Context : public ShaContextBase<Sha256Context, 8> {
 public:
  Sha256Context();
  virtual ~Sha256Context();

  void reset();
  void processBlock();
};
