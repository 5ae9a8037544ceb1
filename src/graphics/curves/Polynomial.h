#ifndef QV_GRAPHICS_CURVES_POLYNOMIAL_H
#define QV_GRAPHICS_CURVES_POLYNOMIAL_H

// A polynomial with integer coefficients, lowest power first. Products are
// computed in 32-bit integers, as the curves' small degrees need.
#include <cstddef>
#include <cstdint>
#include <vector>

template <class T>
class Polynomial {
public:
  Polynomial() = default;
  virtual ~Polynomial() = default;

  void setCoefficients(const std::vector<int32_t>& coefficients) { mCoefficients = coefficients; }
  const std::vector<int32_t>& getCoefficients() const { return mCoefficients; }
  int degree() const { return static_cast<int>(mCoefficients.size()) - 1; }

  void scale(int32_t k) {
    for (int32_t& c : mCoefficients) c = static_cast<int32_t>(static_cast<uint32_t>(c) * static_cast<uint32_t>(k));
  }

  Polynomial& operator*=(const Polynomial& other) {
    if (mCoefficients.empty() || other.mCoefficients.empty()) {
      mCoefficients.clear();
      return *this;
    }
    std::vector<int32_t> product(mCoefficients.size() + other.mCoefficients.size() - 1, 0);
    for (size_t i = 0; i < mCoefficients.size(); ++i) {
      for (size_t j = 0; j < other.mCoefficients.size(); ++j) {
        // Wrapping 32-bit arithmetic, done unsigned.
        const uint32_t term = static_cast<uint32_t>(mCoefficients[i]) * static_cast<uint32_t>(other.mCoefficients[j]);
        product[i + j] = static_cast<int32_t>(static_cast<uint32_t>(product[i + j]) + term);
      }
    }
    mCoefficients.swap(product);
    return *this;
  }

  // Horner's rule in extended precision; 0 for no coefficients.
  virtual long double evaluate(double x) const {
    long double value = 0;
    for (auto it = mCoefficients.rbegin(); it != mCoefficients.rend(); ++it) value = value * x + *it;
    return value;
  }

protected:
  std::vector<int32_t> mCoefficients;
};

#endif
