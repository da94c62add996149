// Md5Context, Sha1Context and Sha256Context against published vectors and OpenSSL; the SHA
// contexts on both compression paths (the SHA extensions only where the CPU has them).
#include "digest/md5_context.h"
#include "digest/sha1_context.h"
#include "digest/sha256_context.h"
#include "digest/sha_compress.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Pieces = std::vector<std::span<const std::uint8_t>>;

// Appends each byte as exactly two lowercase hex digits, so {0x0a, 0xff} gives "0aff" and a count
// of zero gives an empty string; pair holds the two digits plus the terminator snprintf writes.
std::string toHex(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  char pair[3];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    text += pair;
  }
  return text;
}

// Md5Context needs init() before any update, unlike the SHA contexts. Each piece is fed in order
// with its size cast to int32, so the digest must equal that of the pieces' concatenation.
std::string md5Hex(const Pieces& pieces) {
  Md5Context context;
  context.init();
  for (auto piece : pieces) context.update(piece.data(), static_cast<std::int32_t>(piece.size()));
  std::uint8_t digest[Md5Context::kDigestSize];
  context.finish(digest);
  return toHex(digest, sizeof digest);
}

// The SHA contexts are used straight from their default constructor with no init call, and take
// each piece's size as a uint32.
template <class Context>
std::string shaHex(const Pieces& pieces) {
  Context context;
  for (auto piece : pieces) context.input(piece.data(), static_cast<std::uint32_t>(piece.size()));
  context.finish();
  char text[Context::kHexDigestSize];
  // The 'X' fill means any part of the buffer that hexDigest leaves unwritten shows up in the
  // result, because strnlen reads up to the first NUL or the whole buffer. A short or unterminated
  // digest then fails the comparison.
  std::memset(text, 'X', sizeof text);
  EXPECT_TRUE(context.hexDigest(text));
  return std::string(text, strnlen(text, sizeof text));
}

// One row per parameterized test: the suffix of the test name, the function under test, the
// OpenSSL getter for the reference digest, and the compression path SetUp must select first.
struct Algorithm {
  const char* name;
  std::string (*digestHex)(const Pieces&);
  const EVP_MD* (*reference)();
  ShaImplementation implementation;  // MD5 has only the portable one
};

// Each SHA context appears twice, once per compression path; the path is picked globally by
// useShaImplementation in SetUp, not passed to the context.
const Algorithm kAlgorithms[] = {
    {"Md5", md5Hex, EVP_md5, ShaImplementation::Portable},
    {"Sha1Portable", shaHex<Sha1Context>, EVP_sha1, ShaImplementation::Portable},
    {"Sha1ShaExtensions", shaHex<Sha1Context>, EVP_sha1, ShaImplementation::ShaExtensions},
    {"Sha256Portable", shaHex<Sha256Context>, EVP_sha256, ShaImplementation::Portable},
    {"Sha256ShaExtensions", shaHex<Sha256Context>, EVP_sha256, ShaImplementation::ShaExtensions},
};

// Both paths are listed in the order they are tried. The selection outlives the call, because the
// contexts built afterwards take no path argument.
const ShaImplementation kShaImplementations[] = {ShaImplementation::Portable, ShaImplementation::ShaExtensions};

// EVP_Digest is OpenSSL's one-shot digest. It returns 1 on success and sets length to the digest
// size (16, 20 or 32 bytes here). A failure is recorded by the EXPECT, but the hex of whatever
// length was set is still returned.
std::string referenceHex(const Algorithm& algorithm, const Bytes& message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(message.data(), message.size(), digest, &length, algorithm.reference(), nullptr), 1);
  return toHex(digest, length);
}

// Keeps the low 8 bits of each 32-bit engine output. Callers seed the engine with a constant, so a
// failing length or trial can be reproduced.
Bytes randomBytes(std::mt19937& random, std::size_t count) {
  Bytes bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// Concatenates text the given number of times: "1234567890" x 8 gives 80 bytes, and "a" x 1000000
// builds the million-byte message. A count of zero gives an empty vector.
Bytes repeated(const std::string& text, int times) {
  Bytes bytes;
  for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// The message is text repeated times times. The three digests are lowercase hex, the form toHex
// and hexDigest produce.
struct KnownAnswer {
  const char* text;
  int times;
  const char* md5;
  const char* sha1;
  const char* sha256;
};

// RFC 1321 appendix A.5 and the FIPS 180-2 examples; the extra digests come from OpenSSL.
const KnownAnswer kKnownAnswers[] = {
    {"", 1, "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
     "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"a", 1, "0cc175b9c0f1b6a831c399e269772661", "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8",
     "ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb"},
    {"abc", 1, "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"message digest", 1, "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3",
     "f7846f55cf23e14eebeab5b4e1550cad5b509e3348fbc4efa3a1413d393cb650"},
    {"abcdefghijklmnopqrstuvwxyz", 1, "c3fcd3d76192e4007dfb496cca67e13b", "32d10c7b8cf96570ca04ce37f2a19d84240d3a89",
     "71c480df93d6ae2f1efad1447c66c9525e316218cf51fc8d9ed832f2daf18b73"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 1, "d174ab98d277d9f5a5611c2c9f419d9f",
     "761c457bf73b14d27e9e9265c46f4b4dda11f940", "db4bfcbd4da0cd85a60c3c37d3fbd8805c77f15fc6b1fdfe614ee0a7c8fdb4c0"},
    {"1234567890", 8, "57edf4a22be3c955ac49da2e2107b67a", "50abf5706a150990a08b2c5ea40fa0e585554732",
     "f371bc4a311f2b009eef952dd83ca80e2b60026c8e935592d0f9c308453c813e"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1, "8215ef0796a20bcaaae116d3876c664a",
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1", "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"a", 1000000, "7707d6ae4e027c70eea2a935c2296f21", "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

// Runs the whole table once per selectable SHA path and skips a path the CPU refuses. MD5 has a
// single path, so it is simply checked again on each pass.
TEST(HashContextsTest, PublishedVectors) {
  for (const auto implementation : kShaImplementations) {
    if (!useShaImplementation(implementation)) continue;
    for (const auto& answer : kKnownAnswers) {
      Bytes message = repeated(answer.text, answer.times);
      // One span over the whole vector, so message must stay alive and unchanged while whole is
      // used.
      Pieces whole = {message};
      // The path is printed as its enum's integer value, so a failure names which compression path
      // produced it.
      SCOPED_TRACE(testing::Message() << '"' << answer.text << "\" x " << answer.times << ", SHA path "
                                      << static_cast<int>(implementation));
      EXPECT_EQ(md5Hex(whole), answer.md5);
      EXPECT_EQ(shaHex<Sha1Context>(whole), answer.sha1);
      EXPECT_EQ(shaHex<Sha256Context>(whole), answer.sha256);
    }
  }
}

// A row whose path cannot be selected is skipped in SetUp rather than failed, so a CPU without SHA
// extensions still passes the suite.
class HashAlgorithmTest : public testing::TestWithParam<Algorithm> {
 protected:
  void SetUp() override {
    if (!useShaImplementation(GetParam().implementation)) GTEST_SKIP() << "this CPU has no SHA extensions";
  }
};

// Covers every padding case (one or two final blocks) and every buffer offset, 55 and 56 included.
TEST_P(HashAlgorithmTest, AgreesWithOpenSslForEveryLengthUpTo300) {
  // With a fixed seed every run hashes the same messages. ASSERT stops at the first wrong length
  // instead of reporting every later one.
  std::mt19937 random(300);
  for (std::size_t length = 0; length <= 300; ++length) {
    Bytes message = randomBytes(random, length);
    ASSERT_EQ(GetParam().digestHex({message}), referenceHex(GetParam(), message)) << "length " << length;
  }
}

// Pieces of 0 to 150 bytes, so runs start and end at every offset within a block.
TEST_P(HashAlgorithmTest, AgreesWithOpenSslWhenFedInPieces) {
  // Messages are 0 to 1999 bytes long. Each piece is a draw of 0 to 150 clipped to what remains:
  // with 10 bytes left, a draw of 150 becomes a final piece of 10. Zero-length pieces are kept, so
  // empty updates in the middle of a stream are exercised too.
  std::mt19937 random(2024);
  for (int trial = 0; trial < 300; ++trial) {
    Bytes message = randomBytes(random, random() % 2000);
    Pieces pieces;
    std::size_t start = 0;
    // An empty message yields no pieces, so the context is finished without any input call.
    while (start < message.size()) {
      std::size_t length = std::min<std::size_t>(random() % 151, message.size() - start);
      pieces.emplace_back(message.data() + start, length);
      start += length;
    }
    ASSERT_EQ(GetParam().digestHex(pieces), referenceHex(GetParam(), message)) << "trial " << trial;
  }
}

// The generator turns each row's name into the test name's suffix, for example
// Algorithms/HashAlgorithmTest.AgreesWithOpenSslWhenFedInPieces/Sha256Portable. Google Test needs
// these names unique and alphanumeric, which kAlgorithms keeps.
INSTANTIATE_TEST_SUITE_P(Algorithms, HashAlgorithmTest, testing::ValuesIn(kAlgorithms),
                         [](const auto& info) { return std::string(info.param.name); });

// Only lengthLow is checked, since these short messages never reach the high word. A blockIndex of
// 0 shows that the last padded block was consumed. Example: 56 bytes give 2 blocks, so the
// expected count is 1024.
template <class Context>
void expectShaBlocks(const Bytes& message, std::uint32_t length, std::uint32_t blocks) {
  Context context;
  context.input(message.data(), length);
  context.finish();
  EXPECT_EQ(context.lengthLow, blocks * 512);
  EXPECT_EQ(context.blockIndex, 0);
}

// After finish the bit count includes the padding, so it tells how many blocks were compressed.
TEST(HashContextsTest, PaddingTakesOneBlockUpTo55BytesAndTwoFrom56) {
  struct Case {
    std::uint32_t length;
    std::uint32_t blocks;
  };
  // With 1 pad byte and 8 length bytes, 55 + 9 = 64 fits one block and 56 + 9 = 65 needs two.
  // Likewise 119 + 9 = 128 is two blocks and 120 + 9 = 129 is three. A full 64-byte block still
  // needs a second block for its padding, and 0 bytes take one block of padding alone.
  const Case cases[] = {{0, 1}, {55, 1}, {56, 2}, {63, 2}, {64, 2}, {119, 2}, {120, 3}};
  // 120 bytes cover the longest case. The byte value does not matter, because only block counts
  // are checked.
  const Bytes message(120, 0x5a);
  for (const auto& [length, blocks] : cases) {
    SCOPED_TRACE(testing::Message() << "length " << length);
    Md5Context md5;
    md5.init();
    md5.update(message.data(), static_cast<std::int32_t>(length));
    std::uint8_t digest[Md5Context::kDigestSize];
    md5.finish(digest);
    // bitCount[0] is MD5's low word of the bit count, the counterpart of lengthLow.
    EXPECT_EQ(md5.bitCount[0], blocks * 512);
    expectShaBlocks<Sha1Context>(message, length, blocks);
    expectShaBlocks<Sha256Context>(message, length, blocks);
  }
}

// A single 64-byte update at buffer offset 0 must leave the 0xee sentinel untouched, which shows
// the block is compressed from the caller's memory. The two 32-byte halves go through the buffer,
// and equal state and bit counts show both routes agree.
TEST(HashContextsTest, Md5CompressesWholeBlocksStraightFromTheInput) {
  std::mt19937 random(64);
  Bytes message = randomBytes(random, 64);

  Md5Context direct;
  direct.init();
  // The sentinel is written after init, so init cannot overwrite it.
  std::memset(direct.buffer, 0xee, sizeof direct.buffer);
  direct.update(message.data(), 64);
  EXPECT_EQ(Bytes(direct.buffer, direct.buffer + 64), Bytes(64, 0xee));

  Md5Context halves;
  halves.init();
  halves.update(message.data(), 32);
  halves.update(message.data() + 32, 32);
  EXPECT_EQ(0, std::memcmp(direct.state, halves.state, sizeof direct.state));
  EXPECT_EQ(0, std::memcmp(direct.bitCount, halves.bitCount, sizeof direct.bitCount));
}

// Counts of 0 and -1 must add nothing: the digest must equal the empty-message MD5 from the first
// row of kKnownAnswers.
TEST(HashContextsTest, Md5IgnoresNonPositiveCounts) {
  const std::uint8_t byte = 'a';
  Md5Context context;
  context.init();
  context.update(&byte, 0);
  context.update(&byte, -1);
  std::uint8_t digest[Md5Context::kDigestSize];
  context.finish(digest);
  EXPECT_EQ(toHex(digest, sizeof digest), "d41d8cd98f00b204e9800998ecf8427e");
}

// Starting 512 bits below 2^32, one 64-byte block adds exactly 512 bits: the low word wraps to 0
// and carries 1 into lengthHigh, which a fresh context starts at 0.
template <class Context>
void expectShaCarry(const Bytes& block) {
  Context context;
  context.lengthLow = 0xFFFFFE00;
  context.input(block.data(), 64);
  EXPECT_EQ(context.lengthLow, 0u);
  EXPECT_EQ(context.lengthHigh, 1u);
}

// The low word of the bit count wraps after 512 MiB; start just below that rather than hash it all.
TEST(HashContextsTest, BitCountCarriesIntoTheHighWord) {
  const Bytes block(64, 0);
  // init runs before the count is preset, so it cannot reset the preset value.
  Md5Context md5;
  md5.init();
  md5.bitCount[0] = 0xFFFFFE00;
  md5.update(block.data(), 64);
  EXPECT_EQ(md5.bitCount[0], 0u);
  EXPECT_EQ(md5.bitCount[1], 1u);
  expectShaCarry<Sha1Context>(block);
  expectShaCarry<Sha256Context>(block);
}

// Checked on fresh, unfinished contexts: a null buffer must be refused before any digest state
// matters.
TEST(HashContextsTest, HexDigestRefusesANullBuffer) {
  EXPECT_FALSE(Sha1Context().hexDigest(nullptr));
  EXPECT_FALSE(Sha256Context().hexDigest(nullptr));
}

// Fills every intermediate hash word and calls hexDigest without input or finish, so the text
// shows exactly how the words are formatted. SHA-1's five words give 40 characters and SHA-256's
// eight give 64. The result is read as a C string, up to its first NUL.
template <class Context>
std::string hexOfRepeatedWord(std::uint32_t word) {
  Context context;
  std::fill(std::begin(context.intermediateHash), std::end(context.intermediateHash), word);
  char text[Context::kHexDigestSize];
  EXPECT_TRUE(context.hexDigest(text));
  return text;
}

// Leading zeros of every word are written, so the text always has its full length.
TEST(HashContextsTest, HexDigestKeepsLeadingZeros) {
  // 0xabc is written as "00000abc", eight digits per word, five times over.
  EXPECT_EQ(hexOfRepeatedWord<Sha1Context>(0xabc), "00000abc00000abc00000abc00000abc00000abc");
  EXPECT_EQ(hexOfRepeatedWord<Sha256Context>(0xf), "0000000f0000000f0000000f0000000f0000000f0000000f0000000f0000000f");
}

}  // namespace
