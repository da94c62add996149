// One-shot hex digests: RIPEMD-160 vectors, and agreement with the system's digest tools.
#include "digest/hex_digest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Concatenates text the given number of times, so "a" x 1000000 is the million-byte vector.
Bytes repeated(const std::string& text, int times) {
  Bytes bytes;
  for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// Unwraps the result with value(); the tests compare only its text.
std::string ripemd(const Bytes& bytes) { return vornex::digest::ripemd160Hex(bytes.data(), bytes.size()).value(); }

// The RIPEMD-160 authors' published vectors.
TEST(HexDigest, Ripemd160PublishedVectors) {
  struct Vector {
    const char* text;
    int times;
    const char* hex;
  };
  const Vector vectors[] = {
      {"", 1, "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
      {"a", 1, "0bdc9d2d256b3ee9daae347be6f4dc835a467ffe"},
      {"abc", 1, "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
      {"message digest", 1, "5d0689ef49d2fae572b881b123a85ffa21595f36"},
      {"abcdefghijklmnopqrstuvwxyz", 1, "f71c27109c692c1b56bbdceb5b9d2865b3708dbc"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1, "12a053384a9c0c88e405a06c27dcf49ada62eb2b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 1, "b0e20b6e3116640286ed3a87a5713079b21f5189"},
      {"1234567890", 8, "9b752e45573d4b39f4dbd3323cab82bf63326bfb"},
      {"a", 1000000, "52783243c1697bdbe16d37f97f68f08325dc1528"},
  };
  // Each message is rebuilt from its text and repeat count, and traced so that a failure names the
  // vector.
  for (const Vector& v : vectors) {
    SCOPED_TRACE(testing::Message() << '"' << v.text << "\" x " << v.times);
    EXPECT_EQ(ripemd(repeated(v.text, v.times)), v.hex);
  }
}

TEST(HexDigest, BytesToHexIsLowerCaseWithLeadingZeros) {
  // 0x00 becomes "00" and 0x0a becomes "0a", which shows the zero padding; 0xf0 and 0xff show the
  // digits are lowercase.
  const Bytes bytes = {0x00, 0x0a, 0xf0, 0xff, 0x7b};
  EXPECT_EQ(vornex::digest::bytesToHex(bytes.data(), bytes.size()), "000af0ff7b");
}

// Runs `command` over every file at once and maps each file name to the digest it printed.
std::map<std::string, std::string> toolDigests(const std::string& command, bool opensslStyle) {
  // If popen fails, the map comes back empty, and the caller's size ASSERT then fails.
  std::map<std::string, std::string> digests;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return digests;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::string path, hex;
    // Takes the first '(' and the last ")= ". For "RIPEMD-160(/tmp/d/len3)= 9c11…" the path is
    // "/tmp/d/len3" and the hex is everything after the marker.
    if (opensslStyle) {  // RIPEMD-160(path)= hex
      const auto open = text.find('('), close = text.rfind(")= ");
      if (open == std::string::npos || close == std::string::npos) continue;
      path = text.substr(open + 1, close - open - 1);
      hex = text.substr(close + 3);
    } else {  // hex  path
      // Tools of the sum family print the hex, two spaces and then the path, so the first double
      // space splits the line.
      const auto gap = text.find("  ");
      if (gap == std::string::npos) continue;
      hex = text.substr(0, gap);
      path = text.substr(gap + 2);
    }
    // Results are keyed by bare file name, so however the tool prints the directory, the entries
    // match the names in files.
    digests[std::filesystem::path(path).filename().string()] = hex;
  }
  pclose(pipe);
  return digests;
}

TEST(HexDigest, AgreesWithSystemToolsOnRandomOctets) {
#if defined(_WIN32)
  GTEST_SKIP() << "md5sum and its kin are Linux tools";
#endif
  // The process id in the directory name keeps concurrent runs from writing into each other's
  // files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (std::string("vornex_hex_digest_") += std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::mt19937 engine(1321);
  std::map<std::string, Bytes> files;
  // Files len0 to len200 cover every padding case and partial block. "large" is over 5 MiB and not
  // a multiple of 64, so the final block is partial.
  for (int length = 0; length <= 200; ++length) files[std::string("len") += std::to_string(length)].resize(length);
  files["large"].resize(5 * 1024 * 1024 + 17);
  // std::map visits files in name order and one engine fills them all, so every file's content is
  // the same from run to run.
  for (auto& [name, bytes] : files) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>(engine());
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before any tool reads it.
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  struct Tool {
    const char* command;
    bool opensslStyle;
    std::string (*digest)(const Bytes&);
  };
  const Tool tools[] = {
      {"md5sum", false, [](const Bytes& b) { return vornex::digest::md5Hex(b.data(), b.size()); }},
      {"sha1sum", false, [](const Bytes& b) { return vornex::digest::sha1Hex(b.data(), b.size()); }},
      {"sha256sum", false, [](const Bytes& b) { return vornex::digest::sha256Hex(b.data(), b.size()); }},
      {"openssl dgst -ripemd160", true, ripemd},
  };
  for (const Tool& tool : tools) {
    SCOPED_TRACE(tool.command);
    const auto expected = toolDigests(std::string(tool.command) + " " + dir.string() + "/*", tool.opensslStyle);
    ASSERT_EQ(expected.size(), files.size());
    for (const auto& [name, bytes] : files) EXPECT_EQ(tool.digest(bytes), expected.at(name)) << name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
