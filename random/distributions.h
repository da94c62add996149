// Non-uniform variates (normal, Gaussian, gamma, linear) drawn from a caller-supplied uniform source.
#pragma once

#include <functional>
#include <optional>

namespace vornex::random {

// Yields values meant to lie in [0, 1); nothing here checks them.
using UniformSource = std::function<double()>;

// Rejection loops give up after this many attempts. Every loop below accepts with probability
// above 0.6 per attempt for a sound source, so a real source never comes near it; a broken one
// (constant, out of range, NaN) would otherwise spin forever.
inline constexpr int kMaxRejectionAttempts = 10000;

// 4 exp(-1/2) / sqrt 2, the bound of the ratio-of-uniforms region; computed once per process.
double normalMagic();

// The second deviate of a Box-Muller pair, kept for the next call.
struct GaussianSpare {
  double value = 0.0;
  bool valid = false;
};

// Kinderman-Monahan ratio of uniforms; nullopt when no attempt was accepted.
std::optional<double> normalVariate(const UniformSource& draw, double mu, double sigma);

// Box-Muller; uses and refills `spare`.
double gaussVariate(const UniformSource& draw, double mu, double sigma, GaussianSpare& spare);

// Gamma of shape alpha and scale beta (both > 0): Cheng's method above 1, Ahrens-Dieter GS below,
// the exponential at exactly 1; nullopt when no attempt was accepted.
std::optional<double> gammaVariate(const UniformSource& draw, double alpha, double beta);

// A value on [a, b] whose density runs linearly from 2c at min(a, b) to 2 - 2c at max(a, b).
// c must lie in [0, 1].
double linearVariate(const UniformSource& draw, double a, double b, double c);

}  // namespace vornex::random
