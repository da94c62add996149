// Distribution cores: exact values from fixed sources, the rejection bound, and sample moments.
#include "random/distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace {

using vornex::random::GaussianSpare;
using vornex::random::kMaxRejectionAttempts;
using vornex::random::UniformSource;

// A constant source that counts how often it is asked.
struct CountingSource {
  double value;
  int draws = 0;
  // The lambda captures this, so the CountingSource must outlive every use of the returned source.
  UniformSource source() {
    return [this] {
      ++draws;
      return value;
    };
  }
};

TEST(Distributions, NormalMagicValue) { EXPECT_EQ(vornex::random::normalMagic(), 1.7155277699214135); }

TEST(Distributions, ConstantSourcesGiveKnownValues) {
  CountingSource half{0.5};
  // With u1 = u2 = 0.5, z is 0 and the first attempt is accepted, giving mu = 3 after two draws.
  EXPECT_EQ(vornex::random::normalVariate(half.source(), 3.0, 2.0), 3.0);
  EXPECT_EQ(half.draws, 2);

  half.draws = 0;
  // Shape 1 is the exponential: -ln 0.5 = 0.693, scaled by 2, gives 2 ln 2 from a single draw.
  EXPECT_EQ(vornex::random::gammaVariate(half.source(), 1.0, 2.0), 1.3862943611198906);
  EXPECT_EQ(half.draws, 1);

  CountingSource quarter{0.25};
  // The arguments are swapped to [0, 10]. c = 0.5 makes d zero, so x = u = 0.25 and the result is
  // 2.5.
  EXPECT_EQ(vornex::random::linearVariate(quarter.source(), 10.0, 0.0, 0.5), 2.5);
  // c = 1 gives d = -1 and x = (sqrt(3) - 2) / -2, about 0.134, so the result is 1.3397.
  EXPECT_EQ(vornex::random::linearVariate(quarter.source(), 10.0, 0.0, 1.0), 1.339745962155614);
  EXPECT_DOUBLE_EQ(vornex::random::linearVariate(quarter.source(), 0.0, 10.0, 0.0), 10.0 * std::sqrt(0.25));
  EXPECT_EQ(quarter.draws, 3);
}

TEST(Distributions, GaussSpareServesTheSecondCallWithoutDrawing) {
  CountingSource quarter{0.25};
  GaussianSpare spare;
  // A draw of 0.25 gives an angle of pi/2, whose cosine is within rounding of 0, so the result is
  // mu. The spare keeps sin(pi/2) times the radius.
  EXPECT_NEAR(vornex::random::gaussVariate(quarter.source(), 5.0, 1.0, spare), 5.0, 1e-15);
  EXPECT_EQ(quarter.draws, 2);
  ASSERT_TRUE(spare.valid);

  const double radius = std::sqrt(-2.0 * std::log(0.75));
  EXPECT_NEAR(radius, 0.7585276, 1e-7);
  // The spare equals the radius exactly and is scaled by this call's own mu and sigma, with no
  // further draw.
  EXPECT_EQ(vornex::random::gaussVariate(quarter.source(), -1.0, 10.0, spare), -1.0 + radius * 10.0);
  EXPECT_EQ(quarter.draws, 2);
  EXPECT_FALSE(spare.valid);
}

// Sources for which a rejection loop never accepts: the loop must give up, not spin.
TEST(Distributions, RejectionLoopsGiveUpOnBrokenSources) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    double value;
    bool gamma;
    double alpha;
    int drawsPerAttempt;
  };
  const Case cases[] = {
      {"normal, always 0", 0.0, false, 0.0, 2},    {"normal, above 1", 1.5, false, 0.0, 2},
      {"normal, NaN", nan, false, 0.0, 2},         {"gamma shape 1, always 0", 0.0, true, 1.0, 1},
      {"gamma shape 0.5, NaN", nan, true, 0.5, 2}, {"gamma shape 3, NaN", nan, true, 3.0, 3},
      {"gamma infinite shape", 0.5, true, inf, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountingSource constant{c.value};
    const auto value = c.gamma ? vornex::random::gammaVariate(constant.source(), c.alpha, 1.0)
                               : vornex::random::normalVariate(constant.source(), 0.0, 1.0);
    EXPECT_FALSE(value.has_value());
    // Giving up must take exactly the attempt limit times the draws per attempt, no more and no
    // fewer.
    EXPECT_EQ(constant.draws, c.drawsPerAttempt * kMaxRejectionAttempts);
  }
}

// Seeded 53-bit uniform on [0, 1).
class UniformStream {
 public:
  explicit UniformStream(std::uint64_t seed) : engine_(seed) {}
  UniformSource source() {
    // The top 53 bits scaled by 2^-53 give multiples of 2^-53 in [0, 1), never 1.
    return [this] { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; };
  }

 private:
  std::mt19937_64 engine_;
};

struct MomentCase {
  const char* name;
  double (*sample)(const UniformSource&, GaussianSpare&);
  double mean;
  double variance;
  // The variance of a sample variance is (mu4 - sigma^4) / n; for a normal distribution mu4 is 3
  // sigma^4, hence the 3 * 81 and 3 * 0.0625 used below.
  double fourthCentral;  // sets the standard error of the sample variance
};

// Lets gtest print a case by its name instead of by raw bytes.
void PrintTo(const MomentCase& c, std::ostream* os) { *os << c.name; }

// The fourth central moment of a gamma distribution is 3 alpha (alpha + 2) beta^4.
double gammaFourth(double alpha, double beta) { return 3.0 * alpha * (alpha + 2.0) * std::pow(beta, 4); }

// Central moments of the linear density 2c + (2 - 4c) x on [0, 1], scaled to [a, b].
MomentCase linearCase(const char* name, double (*sample)(const UniformSource&, GaussianSpare&), double a, double b,
                      double c) {
  double raw[5];
  // The k-th raw moment is the integral of x^k (2c + (2 - 4c) x) over [0, 1], which is 2c/(k+1) +
  // (2 - 4c)/(k+2).
  for (int k = 0; k <= 4; ++k) raw[k] = 2.0 * c / (k + 1) + (2.0 - 4.0 * c) / (k + 2);
  const double m = raw[1];
  const double var = raw[2] - m * m;
  // The fourth central moment is obtained from the raw moments by binomial expansion about the
  // mean m.
  const double fourth = raw[4] - 4 * m * raw[3] + 6 * m * m * raw[2] - 3 * std::pow(m, 4);
  const double w = b - a;
  // The mean shifts and scales with the width w, the variance with w^2, and the fourth moment with
  // w^4.
  return {name, sample, a + w * m, w * w * var, std::pow(w, 4) * fourth};
}

class SampleMoments : public testing::TestWithParam<MomentCase> {};

TEST_P(SampleMoments, MatchTheoryWithinFourStandardErrors) {
  const MomentCase& c = GetParam();
  constexpr int kDraws = 100000;
  // The fixed seed makes every run draw the same 100000 values, so a pass or fail is reproducible.
  UniformStream stream(20240601);
  const UniformSource draw = stream.source();
  GaussianSpare spare;
  std::vector<double> values(kDraws);
  // One spare lives across the whole sample, so gauss uses both deviates of each Box-Muller pair.
  for (double& v : values) v = c.sample(draw, spare);

  double sum = 0;
  for (double v : values) sum += v;
  const double mean = sum / kDraws;
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  // Sample variance with the n - 1 divisor.
  const double variance = squares / (kDraws - 1);

  const double meanError = std::sqrt(c.variance / kDraws);
  const double varianceError = std::sqrt((c.fourthCentral - c.variance * c.variance) / kDraws);
  // The four-standard-error bounds keep a correct sampler from failing by chance, for this fixed
  // seed or any other.
  EXPECT_NEAR(mean, c.mean, 4 * meanError);
  EXPECT_NEAR(variance, c.variance, 4 * varianceError);
}

INSTANTIATE_TEST_SUITE_P(
    Distributions, SampleMoments,
    testing::Values(
        MomentCase{"normal",
                   [](const UniformSource& d, GaussianSpare&) { return *vornex::random::normalVariate(d, 2.0, 3.0); },
                   2.0, 9.0, 3 * 81.0},
        MomentCase{
            "gauss",
            [](const UniformSource& d, GaussianSpare& s) { return vornex::random::gaussVariate(d, -1.0, 0.5, s); },
            -1.0, 0.25, 3 * 0.0625},
        MomentCase{"gammaBelowOne",
                   [](const UniformSource& d, GaussianSpare&) { return *vornex::random::gammaVariate(d, 0.4, 2.0); },
                   0.8, 1.6, gammaFourth(0.4, 2.0)},
        MomentCase{"gammaOne",
                   [](const UniformSource& d, GaussianSpare&) { return *vornex::random::gammaVariate(d, 1.0, 3.0); },
                   3.0, 9.0, gammaFourth(1.0, 3.0)},
        MomentCase{"gammaAboveOne",
                   [](const UniformSource& d, GaussianSpare&) { return *vornex::random::gammaVariate(d, 4.5, 0.5); },
                   2.25, 1.125, gammaFourth(4.5, 0.5)},
        linearCase(
            "linearFalling",
            [](const UniformSource& d, GaussianSpare&) { return vornex::random::linearVariate(d, 5.0, 1.0, 0.9); }, 1.0,
            5.0, 0.9),
        linearCase(
            "linearRising",
            [](const UniformSource& d, GaussianSpare&) { return vornex::random::linearVariate(d, 0.0, 2.0, 0.0); }, 0.0,
            2.0, 0.0),
        linearCase(
            "linearUniform",
            [](const UniformSource& d, GaussianSpare&) { return vornex::random::linearVariate(d, -1.0, 1.0, 0.5); },
            -1.0, 1.0, 0.5)),
    [](const testing::TestParamInfo<MomentCase>& info) { return std::string(info.param.name); });

}  // namespace
