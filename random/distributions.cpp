// Non-uniform variates from a uniform source: the draw order is fixed, so results are reproducible.
#include "random/distributions.h"

#include <cmath>
#include <utility>

namespace vornex::random {

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;
}  // namespace

double normalMagic() {
  // A function-local static, so the value (about 1.7155, pinned exactly by the unit test) is
  // computed on the first call only; C++11 makes that initialisation thread-safe.
  static const double magic = 4.0 * std::exp(-0.5) / std::sqrt(2.0);
  return magic;
}

std::optional<double> normalVariate(const UniformSource& draw, double mu, double sigma) {
  const double magic = normalMagic();
  for (int attempt = 0; attempt < kMaxRejectionAttempts; ++attempt) {
    const double u1 = draw();
    // Taking 1 - draw() keeps u2 in (0, 1] for a draw in [0, 1), so the division and the logarithm
    // in the acceptance test stay finite.
    const double u2 = 1.0 - draw();
    const double z = (u1 - 0.5) * magic / u2;
    const double zz = z * z * 0.25;
    // Accepts when z^2/4 <= -ln u2. With both draws at 0.5, z is 0 and 0 <= ln 2, so the first
    // attempt returns mu exactly.
    if (zz <= -std::log(u2)) return z * sigma + mu;
  }
  return std::nullopt;
}

double gaussVariate(const UniformSource& draw, double mu, double sigma, GaussianSpare& spare) {
  double z;
  if (spare.valid) {
    z = spare.value;
    spare.valid = false;
  } else {
    const double angle = draw() * 2.0 * kPi;
    // 1 - draw() keeps the logarithm's argument above 0, so the radius stays finite; the cosine
    // and sine of one angle then give two independent deviates from two draws.
    const double radius = std::sqrt(-2.0 * std::log(1.0 - draw()));
    z = std::cos(angle) * radius;
    // The spare is stored unscaled, and the next call applies its own mu and sigma to it.
    spare.value = std::sin(angle) * radius;
    spare.valid = true;
  }
  return z * sigma + mu;
}

namespace {

// Cheng (1977), rejection from a log-logistic envelope with a squeeze; shape above 1.
std::optional<double> gammaCheng(const UniformSource& draw, double alpha) {
  const double log4 = std::log(4.0);
  const double sgMagic = 1.0 + std::log(4.5);
  const double ainv = std::sqrt(2.0 * alpha - 1.0);
  const double bbb = alpha - log4;
  const double ccc = alpha + ainv;
  for (int attempt = 0; attempt < kMaxRejectionAttempts; ++attempt) {
    double u1 = draw();
    // A draw outside (1e-7, 0.9999999) is replaced once by a fresh draw that is not checked again,
    // so a NaN source costs three draws per attempt.
    if (!(1e-7 < u1 && u1 < 0.9999999)) u1 = draw();
    const double u2 = 1.0 - draw();
    const double v = std::log(u1 / (1.0 - u1)) / ainv;
    const double x = alpha * std::exp(v);
    const double z = u1 * u1 * u2;
    const double r = bbb + ccc * v - x;
    // The cheap squeeze test is evaluated first; the exact comparison with log z runs only when
    // the squeeze fails.
    if (r + sgMagic - 4.5 * z >= 0.0 || r >= std::log(z)) return x;
  }
  return std::nullopt;
}

// Shape exactly 1 is the exponential; tiny draws are refused so the logarithm stays finite.
std::optional<double> gammaExponential(const UniformSource& draw) {
  for (int attempt = 0; attempt < kMaxRejectionAttempts; ++attempt) {
    const double u = draw();
    if (u > 1e-7) return -std::log(u);
  }
  return std::nullopt;
}

// Ahrens and Dieter's GS; shape below 1.
std::optional<double> gammaAhrensDieter(const UniformSource& draw, double alpha) {
  // b is 1 + alpha / e. For alpha 0.5 it is about 1.184, so roughly one draw in six of p = b u
  // lands above 1 and takes the tail branch.
  const double b = (alpha + kE) * (1.0 / kE);
  for (int attempt = 0; attempt < kMaxRejectionAttempts; ++attempt) {
    const double u = draw();
    const double u1 = draw();
    const double p = b * u;
    if (p <= 1.0) {
      const double x = std::pow(p, 1.0 / alpha);
      if (u1 <= std::exp(-x)) return x;
    } else {
      // Tail branch: x inverts the exponential part of the envelope, and the candidate is accepted
      // with probability x^(alpha - 1).
      const double x = -std::log((b - p) / alpha);
      if (u1 <= std::pow(x, alpha - 1.0)) return x;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> gammaVariate(const UniformSource& draw, double alpha, double beta) {
  std::optional<double> value;
  // Shape exactly 1.0 goes to the exponential, and anything else not above 1 goes to
  // Ahrens-Dieter. Scale beta is applied only after a value has been accepted.
  if (alpha > 1.0)
    value = gammaCheng(draw, alpha);
  else if (alpha == 1.0)
    value = gammaExponential(draw);
  else
    value = gammaAhrensDieter(draw, alpha);
  if (!value) return std::nullopt;
  return *value * beta;
}

double linearVariate(const UniformSource& draw, double a, double b, double c) {
  // After the swap, a is the lower end, where the density is 2c, whatever order the caller gave.
  if (a > b) std::swap(a, b);
  const double u = draw();
  const double c2 = 2.0 * c;
  const double d = 1.0 - c2;
  // Inverse of the CDF 2c x + (1 - 2c) x^2; at c = 1/2 it degenerates to the uniform.
  const double x = std::fabs(d) >= 1e-7 ? (std::sqrt(c2 * c2 + 4.0 * u * d) - c2) / (2.0 * d) : u;
  // Example: u 0.25 and c 1 on [0, 10] give d = -1 and x = (sqrt(3) - 2) / -2 = 0.134, so the
  // result is 1.34.
  return a + (b - a) * x;
}

}  // namespace vornex::random
