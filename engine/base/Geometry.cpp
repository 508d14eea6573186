/*
 * Defines the shared constants for vectors, sizes, rectangles and the identity transform, along
 * with the out-of-line rectangle tests and affine-transform math. Rectangles are tested only
 * through their min and max edges. Transforms use the column form x' = a*x + c*y + tx, y' = b*x +
 * d*y + ty. Transforming a rectangle maps its four corners and returns their bounding box.
 */
#include "base/Geometry.h"

#include <algorithm>

namespace cocos2d {

const Vec2 Vec2::ZERO(0, 0);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ONE(1, 1);
const Vec2 Vec2::UNIT_X(1, 0);
const Vec2 Vec2::UNIT_Y(0, 1);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0, 0);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0, 1);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1, 0);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1, 1);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0);
const Size Size::ZERO(0, 0);
const Rect Rect::ZERO(0, 0, 0, 0);
const AffineTransform AffineTransform::IDENTITY = {1, 0, 0, 1, 0, 0};

bool Rect::containsPoint(const Vec2& p) const
{
    // Both bounds are inclusive on each axis. With a negative width, getMaxX falls below getMinX,
    // so no point passes the x test.
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const
{
    // The rectangles are disjoint only if one ends strictly before the other begins on some axis.
    // For example, (0,0,10,10) and (10,0,5,5) share the edge x=10 and count as intersecting.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

Rect Rect::unionWithRect(const Rect& r) const
{
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    // Returns the bounding box of both, which also covers any gap between them. For example,
    // (0,0,2,2) with (5,5,1,1) gives (0,0,6,6).
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty)
{
    return AffineTransform{a, b, c, d, tx, ty};
}

Vec2 PointApplyAffineTransform(const Vec2& p, const AffineTransform& t)
{
    return Vec2(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t)
{
    // All four corners are needed because rotation or shear can move any of them to an extreme.
    // For example, a 90-degree turn (a=0, b=1, c=-1, d=0) maps (0,0,2,1) to corners with x in
    // [-1,0] and y in [0,2], giving Rect(-1,0,1,2).
    Vec2 corners[4] = {
        PointApplyAffineTransform(Vec2(r.getMinX(), r.getMinY()), t),
        PointApplyAffineTransform(Vec2(r.getMaxX(), r.getMinY()), t),
        PointApplyAffineTransform(Vec2(r.getMinX(), r.getMaxY()), t),
        PointApplyAffineTransform(Vec2(r.getMaxX(), r.getMaxY()), t),
    };
    // Seeding from the first corner avoids needing a sentinel value.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2)
{
    // t1's translation is carried through t2's linear part before t2's own translation is added.
    // For example, t1 = translate (1,0) then t2 = scale 2 gives tx 2, while the reverse order
    // gives tx 1.
    return AffineTransform{t1.a * t2.a + t1.b * t2.c,          t1.a * t2.b + t1.b * t2.d,
                           t1.c * t2.a + t1.d * t2.c,          t1.c * t2.b + t1.d * t2.d,
                           t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

AffineTransform AffineTransformInvert(const AffineTransform& t)
{
    // Determinant of the 2x2 linear part only; translation does not affect invertibility.
    float det = t.a * t.d - t.b * t.c;
    if (det == 0) {
        // A singular transform, such as a scale of 0 on one axis, has no inverse. Callers get the
        // identity back instead of an error.
        return AffineTransform::IDENTITY;
    }
    float inv = 1.0f / det;
    // Inverts the linear part, then maps the negated translation through it. For example,
    // translate (3,4) has det 1 and inverts to tx = -3, ty = -4.
    return AffineTransform{inv * t.d,
                           -inv * t.b,
                           -inv * t.c,
                           inv * t.a,
                           inv * (t.c * t.ty - t.d * t.tx),
                           inv * (t.b * t.tx - t.a * t.ty)};
}

}  // namespace cocos2d
