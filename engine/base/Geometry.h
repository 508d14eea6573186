/*
 * Declares plain value types for 2D points, sizes and axis-aligned rectangles, plus an affine
 * transform struct and free functions to build, apply, combine and invert transforms. Rect is an
 * origin plus a Size and derives every edge from them: min edges are the origin, and max edges add
 * width and height. Vec2 provides arithmetic, lengths, angle and interpolation inline. Equality on
 * every type is exact float comparison, with Vec2::fuzzyEquals for a tolerance. The named
 * constants are defined in Geometry.cpp.
 */
#pragma once

#include <cmath>

namespace cocos2d {

class Vec2 {
public:
    float x = 0;
    float y = 0;

    // The member initializers make a default Vec2 equal to (0,0).
    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    Vec2 operator+(const Vec2& o) const { return Vec2(x + o.x, y + o.y); }
    Vec2 operator-(const Vec2& o) const { return Vec2(x - o.x, y - o.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison, so values reached by different float arithmetic (such as 0.1f+0.2f and
    // 0.3f) can compare unequal.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float getLength() const { return length(); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float getDistance(const Vec2& o) const { return distance(o); }
    bool equals(const Vec2& o) const { return *this == o; }
    // A per-axis box test, not a circle. For example, (0,0) and (1,1) match with variance 1 even
    // though they are about 1.414 apart.
    bool fuzzyEquals(const Vec2& o, float variance) const
    {
        return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
    }
    bool isZero() const { return x == 0.0f && y == 0.0f; }
    void set(float xx, float yy) { x = xx; y = yy; }
    void setPoint(float xx, float yy) { set(xx, yy); }

    // Skips the square root, so use it when only comparing distances: a < b exactly when a squared
    // < b squared for non-negative lengths.
    float lengthSquared() const { return x * x + y * y; }
    float getLengthSq() const { return lengthSquared(); }
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    float getDistanceSq(const Vec2& o) const { return distanceSquared(o); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // The z component of the 3D cross product. It is positive when o lies counter-clockwise from
    // this vector; for example, UNIT_X.cross(UNIT_Y) is 1.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // Radians from the x axis, counter-clockwise.
    float getAngle() const { return std::atan2(y, x); }
    // A zero vector stays zero instead of turning into NaNs.
    void normalize()
    {
        // The length is computed once and both components are divided by the same value.
        float n = length();
        if (n > 0.0f) {
            x /= n;
            y /= n;
        }
    }
    // Works on a copy, so the vector it is called on stays unchanged.
    Vec2 getNormalized() const
    {
        Vec2 v(*this);
        v.normalize();
        return v;
    }
    Vec2 getMidpoint(const Vec2& o) const { return Vec2((x + o.x) / 2, (y + o.y) / 2); }
    // Alpha 0 gives this vector and 1 gives `to`. Alpha is not clamped, so from (0,0) to (1,0) at
    // alpha 2 gives (2,0).
    Vec2 lerp(const Vec2& to, float alpha) const { return *this * (1.0f - alpha) + to * alpha; }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// Point is the same type as Vec2, not a separate one.
typedef Vec2 Point;

// Lets a scalar appear on the left, as in 2 * v.
inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

class Size {
public:
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    Size operator+(const Size& o) const { return Size(width + o.width, height + o.height); }
    Size operator-(const Size& o) const { return Size(width - o.width, height - o.height); }
    Size operator*(float s) const { return Size(width * s, height * s); }
    Size operator/(float s) const { return Size(width / s, height / s); }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o) const { return *this == o; }
    void setSize(float w, float h) { width = w; height = h; }

    static const Size ZERO;
};

class Rect {
public:
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    // Width and height are stored as given; negative values are not normalized.
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    // For example, Rect(10,0,4,2) has min x 10, mid x 12 and max x 14.
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    void setRect(float x, float y, float w, float h) { origin = Vec2(x, y); size = Size(w, h); }
    bool containsPoint(const Vec2& p) const;
    // Rectangles that only touch do intersect.
    bool intersectsRect(const Rect& r) const;
    Rect unionWithRect(const Rect& r) const;
    // Exact float comparison of all four values.
    bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator==(const Rect& r) const { return equals(r); }

    static const Rect ZERO;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // These defaults are the identity, so a default-constructed transform leaves points unchanged.
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static const AffineTransform IDENTITY;
};

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty);
Vec2 PointApplyAffineTransform(const Vec2& p, const AffineTransform& t);
Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t);
// t1 applied first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// For a singular input (zero determinant), this returns IDENTITY.
AffineTransform AffineTransformInvert(const AffineTransform& t);

}  // namespace cocos2d
