// SHA-1 message digest (FIPS 180-2) over a byte string fed in pieces.
#pragma once

#include "digest/sha_context_base.h"

class Sha1Context : public ShaContextBase<Sha1Context, 5> {
 public:
  Sha1Context();
  virtual ~Sha1Context();

  void reset();
  void processBlock();
};
