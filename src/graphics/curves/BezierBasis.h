#ifndef QV_GRAPHICS_CURVES_BEZIERBASIS_H
#define QV_GRAPHICS_CURVES_BEZIERBASIS_H

// The Bernstein polynomial C(n, i) t^i (1 - t)^(n - i): the weight of
// control point i of a Bezier curve of degree n.
#include "graphics/curves/Polynomial.h"

#include <cstddef>
#include <vector>

template <class T>
class BezierBasis : public Polynomial<T> {
public:
  BezierBasis(int i, int n) {
    Polynomial<T> a = constant(1);
    Polynomial<T> t;
    t.setCoefficients({0, 1});
    for (int k = 0; k < i; ++k) a *= t;
    Polynomial<T> b = constant(1);
    Polynomial<T> oneMinusT;
    oneMinusT.setCoefficients({1, -1});
    for (int k = 0; k < n - i; ++k) b *= oneMinusT;
    a *= b;
    this->mCoefficients = a.getCoefficients();
    this->scale(binomial(n + 1, i));
  }

  long double evaluate(double x) const override { return Polynomial<T>::evaluate(x); }

  // Entry k of the last of `rows` rows of the arithmetic triangle: C(rows - 1, k).
  static int32_t binomial(int rows, int k) {
    std::vector<int32_t> row = {1};
    for (int r = 1; r < rows; ++r) {
      std::vector<int32_t> next(row.size() + 1, 1);
      for (size_t j = 1; j < row.size(); ++j) next[j] = row[j - 1] + row[j];
      row.swap(next);
    }
    return k >= 0 && static_cast<size_t>(k) < row.size() ? row[static_cast<size_t>(k)] : 0;
  }

private:
  static Polynomial<T> constant(int32_t value) {
    Polynomial<T> p;
    p.setCoefficients({value});
    return p;
  }
};

#endif
