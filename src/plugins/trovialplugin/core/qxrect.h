// The toolkit's float rectangle with its hit test.
#pragma once

#include <cfloat>
#include <cmath>

#include "tuvi/types.h"

template <class TRect>
class CRectT;

template <>
class CRectT<QXRectF> : public QXRectF {
 public:
  CRectT() : QXRectF{0, 0, 0, 0} {}
  CRectT(float l, float t, float r, float b) : QXRectF{l, t, r, b} {}
  CRectT(const QXRectF& r) : QXRectF(r) {}  // NOLINT: widens the plain record

  // Left and top edges are inside (exact comparisons); right and bottom outside, a coordinate
  // within FLT_EPSILON of either counting as on it.
  bool PtInRect(float x, float y) const {
    if (x < left || y < top || x >= right || y >= bottom) return false;
    return std::fabs(right - x) > FLT_EPSILON && std::fabs(bottom - y) > FLT_EPSILON;
  }
};
