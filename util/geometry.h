#pragma once
// Plane geometry value types. Database coordinates are signed 32-bit
// integers; doubles appear only in intermediate results (clipping, path
// outlines). Everything here is a plain value, copied freely, owned by its
// holder, with no virtual operation and no shared state.
//
// Rounding back to integers: a Point<double> converted to Point<int>
// truncates toward zero; a point multiplied by a matrix rounds with
// floor(v + 0.5). Both saturate at the int range (util/rounding.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <type_traits>
#include <vector>

#include "util/rounding.h"

namespace TD::util {

namespace detail {

template <class... A>
inline constexpr bool any_floating = (std::is_floating_point_v<A> || ...);

// int coordinates wrap instead of overflowing: a file's offsets can carry a
// sum past the int range, and that must not be undefined.
template <class T>
constexpr T add(T a, T b)
{
    if constexpr (std::is_same_v<T, int>)
        return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
    else
        return static_cast<T>(a + b);
}

template <class T>
constexpr T sub(T a, T b)
{
    if constexpr (std::is_same_v<T, int>)
        return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
    else
        return static_cast<T>(a - b);
}

} // namespace detail

// A point of two coordinates. Point<int>: database units; Point<double>:
// intermediate results; Point<unsigned short>: tile-relative. The default
// value is (0, 0).
template <class T>
struct Point {
    T x{};
    T y{};

    constexpr Point() = default;
    constexpr Point(T x_, T y_) : x(x_), y(y_) {}
    // Doubles reach an integer point only through a rounding rule.
    template <class A, class B>
        requires(std::is_integral_v<T> && detail::any_floating<A, B>)
    Point(A, B) = delete;

    // int from double truncates toward zero (saturating); int from
    // unsigned short zero-extends; double from int is exact.
    template <class U>
        requires(!std::is_same_v<T, U>)
    constexpr explicit(!std::is_same_v<T, int> && !std::is_same_v<T, double>) Point(const Point<U>& p)
        : x(convert(p.x)), y(convert(p.y))
    {
    }

    constexpr Point& operator+=(const Point& d)
    {
        x = detail::add(x, d.x);
        y = detail::add(y, d.y);
        return *this;
    }
    constexpr Point& operator-=(const Point& d)
    {
        x = detail::sub(x, d.x);
        y = detail::sub(y, d.y);
        return *this;
    }
    friend constexpr Point operator+(Point a, const Point& b) { return a += b; }
    friend constexpr Point operator-(Point a, const Point& b) { return a -= b; }
    friend constexpr bool operator==(const Point& a, const Point& b) = default;

private:
    template <class U>
    static constexpr T convert(U v)
    {
        if constexpr (std::is_integral_v<T> && std::is_floating_point_v<U>) {
            static_assert(std::is_same_v<T, int>, "doubles convert only to int points");
            return saturate_to_int(static_cast<double>(v));
        } else {
            return static_cast<T>(v);
        }
    }
};

inline Point<double> operator*(const Point<double>& p, double f) { return {p.x * f, p.y * f}; }
inline Point<double> operator*(double f, const Point<double>& p) { return {p.x * f, p.y * f}; }

// An axis-parallel rectangle of two corners (x0, y0) and (x1, y1). The
// type keeps whatever order it is given; it is normalised when
// x0 <= x1 and y0 <= y1. The empty value is (0, 0)-(0, 0).
template <class T>
struct Rect {
    T x0{}, y0{}, x1{}, y1{};

    constexpr Rect() = default;
    constexpr Rect(T ax, T ay, T bx, T by) : x0(ax), y0(ay), x1(bx), y1(by) {}
    constexpr Rect(T ax, T ay, T bx, T by, bool normalise) : x0(ax), y0(ay), x1(bx), y1(by)
    {
        if (normalise)
            this->normalise();
    }
    // Doubles reach an integer rectangle only through a rounding rule.
    template <class A, class B, class C, class D>
        requires(std::is_integral_v<T> && detail::any_floating<A, B, C, D>)
    Rect(A, B, C, D) = delete;
    template <class A, class B, class C, class D>
        requires(std::is_integral_v<T> && detail::any_floating<A, B, C, D>)
    Rect(A, B, C, D, bool) = delete;
    constexpr Rect(const Point<T>& a, const Point<T>& b) : x0(a.x), y0(a.y), x1(b.x), y1(b.y) {}
    constexpr Rect(const Point<T>& a, const Point<T>& b, bool normalise)
        : Rect(a.x, a.y, b.x, b.y, normalise)
    {
    }
    // Zero-extends a tile-relative rectangle, or converts int to double
    // exactly; nothing is added.
    template <class U>
        requires(!std::is_same_v<T, U> && std::is_integral_v<U>)
    constexpr explicit(!std::is_same_v<T, int> && !std::is_same_v<T, double>) Rect(const Rect<U>& r)
        : x0(static_cast<T>(r.x0)), y0(static_cast<T>(r.y0)), x1(static_cast<T>(r.x1)), y1(static_cast<T>(r.y1))
    {
    }

    constexpr Point<T> first() const { return {x0, y0}; }
    constexpr Point<T> second() const { return {x1, y1}; }

    constexpr void normalise()
    {
        if (x1 < x0)
            std::swap(x0, x1);
        if (y1 < y0)
            std::swap(y0, y1);
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

// Strict overlap of normalised rectangles: touching rectangles, and
// rectangles of zero width or height, meet nothing.
template <class T>
constexpr bool meet(const Rect<T>& a, const Rect<T>& b)
{
    return std::max(a.x0, b.x0) < std::min(a.x1, b.x1) && std::max(a.y0, b.y0) < std::min(a.y1, b.y1);
}

// Half-open containment: x0 <= x < x1 and y0 <= y < y1.
template <class T>
constexpr bool contains(const Rect<T>& r, const Point<T>& p)
{
    return r.x0 <= p.x && p.x < r.x1 && r.y0 <= p.y && p.y < r.y1;
}

// "(x0 y0, x1 y1)", the form of the ASCII writer.
inline std::ostream& operator<<(std::ostream& os, const Rect<int>& r)
{
    return os << '(' << r.x0 << ' ' << r.y0 << ", " << r.x1 << ' ' << r.y1 << ')';
}

// The 2x2 linear part of a placement, row-major m00 m01 m10 m11. Applied
// to (x, y) it gives (m00 x + m01 y, m10 x + m11 y). The default
// constructor leaves the elements unset: every user assigns all four.
template <class T, int R, int C>
struct Matrix;

template <>
struct Matrix<double, 2, 2> {
    double m[2][2];

    Matrix() = default;
    constexpr Matrix(double m00, double m01, double m10, double m11) : m{{m00, m01}, {m10, m11}} {}
    // From a table of up to four ints, row by row (m00, m01, m10, m11);
    // elements past count stay unset, values past the fourth are not read.
    Matrix(const int* values, int count)
    {
        for (int i = 0; i < count && i < 4; ++i)
            m[i / 2][i % 2] = static_cast<double>(values[i]);
    }

    // Exchanges the elements; swapping a matrix with itself is harmless.
    void swap(Matrix& other)
    {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                std::swap(m[r][c], other.m[r][c]);
    }

    constexpr double& operator()(int r, int c) { return m[r][c]; }
    constexpr double operator()(int r, int c) const { return m[r][c]; }

    // Replaces the matrix by its inverse; the determinant is not tested.
    void invert()
    {
        double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
        *this = Matrix(m[1][1] / det, -m[0][1] / det, -m[1][0] / det, m[0][0] / det);
    }

    friend constexpr bool operator==(const Matrix& a, const Matrix& b)
    {
        return a.m[0][0] == b.m[0][0] && a.m[0][1] == b.m[0][1] && a.m[1][0] == b.m[1][0] &&
               a.m[1][1] == b.m[1][1];
    }
};

using Matrix2 = Matrix<double, 2, 2>;

// a * b: applying the product equals applying b first, then a.
inline Matrix2 operator*(const Matrix2& a, const Matrix2& b)
{
    Matrix2 r;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j];
    return r;
}

inline Matrix2 inverse(const Matrix2& m)
{
    Matrix2 r = m;
    r.invert();
    return r;
}

inline Point<double> operator*(const Matrix2& m, const Point<double>& p)
{
    return {m.m[0][0] * p.x + m.m[0][1] * p.y, m.m[1][0] * p.x + m.m[1][1] * p.y};
}

// m * p rounded with floor(v + 0.5) per coordinate, the sums in double.
inline Point<int> transform_point(const Matrix2& m, const Point<int>& p)
{
    double x = static_cast<double>(p.x), y = static_cast<double>(p.y);
    return {round_half_up(m.m[0][0] * x + m.m[0][1] * y), round_half_up(m.m[1][0] * x + m.m[1][1] * y)};
}

// Polygon<T>: a vertex list, publicly a std::vector that owns its vertices;
// the empty value has no vertex. The closing edge from the last vertex to
// the first is implied, and a closing repeat of the first vertex is
// allowed; every edge walk accepts both forms. No orientation is imposed.
// Polygon<int, 3> (triangle) and Polygon<int, 4> (box) are fixed arrays of
// exactly three and four vertices, (0, 0) by default, never allocating.
template <class T, std::size_t N = 0>
class Polygon;

template <class Vertices>
double doubled_area_of(const Vertices& v, std::size_t n)
{
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        sum += static_cast<double>(v[j].x) * v[i].y - static_cast<double>(v[i].x) * v[j].y;
    return sum;
}

template <class Vertices>
Rect<int> bounding_box_of(const Vertices& v, std::size_t n)
{
    Rect<int> r(v[0].x, v[0].y, v[0].x, v[0].y);
    for (std::size_t i = 1; i < n; ++i) {
        r.x0 = std::min(r.x0, v[i].x);
        r.y0 = std::min(r.y0, v[i].y);
        r.x1 = std::max(r.x1, v[i].x);
        r.y1 = std::max(r.y1, v[i].y);
    }
    return r;
}

template <class Vertices>
std::ostream& write_vertices(std::ostream& os, const Vertices& v, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (i)
            os << ", ";
        os << v[i].x << ' ' << v[i].y;
    }
    return os;
}

template <>
class Polygon<int, 0> : public std::vector<Point<int>> {
public:
    Polygon() { reserve(4); }
    using std::vector<Point<int>>::vector;
    // The box's four vertices in order, no closing repeat.
    explicit Polygon(const Polygon<int, 4>& box);
    // Each coordinate truncated toward zero (saturating), as Point<int>
    // from Point<double>; exact for the integral outline of a path.
    explicit Polygon(const Polygon<double, 0>& p);

    // (min x, min y)-(max x, max y); (0, 0)-(0, 0) for fewer than two vertices.
    Rect<int> bounding_box() const { return size() < 2 ? Rect<int>() : bounding_box_of(*this, size()); }

    // Twice the signed area: positive counter-clockwise with y up.
    double doubled_area() const { return doubled_area_of(*this, size()); }

    Polygon& operator+=(const Point<int>& d)
    {
        for (auto& p : *this)
            p += d;
        return *this;
    }
    friend Polygon operator+(Polygon p, const Point<int>& d) { return p += d; }
};

template <>
class Polygon<double, 0> : public std::vector<Point<double>> {
public:
    Polygon() { reserve(4); }
    using std::vector<Point<double>>::vector;
};

inline Polygon<int, 0>::Polygon(const Polygon<double, 0>& p)
{
    reserve(p.size());
    for (const auto& q : p)
        emplace_back(q);
}

template <>
class Polygon<int, 3> {
public:
    std::array<Point<int>, 3> v{};

    explicit Polygon(bool = true) {}
    Polygon(const Point<int>& a, const Point<int>& b, const Point<int>& c) : v{a, b, c} {}

    Point<int>& operator[](std::size_t i) { return v[i]; }
    const Point<int>& operator[](std::size_t i) const { return v[i]; }
    static constexpr std::size_t size() { return 3; }

    double doubled_area() const { return doubled_area_of(v, 3); }
    double perimeter() const;

    friend bool operator==(const Polygon& a, const Polygon& b) = default;
};

template <>
class Polygon<int, 4> {
public:
    std::array<Point<int>, 4> v{};

    explicit Polygon(bool = true) {}
    // (x0, y0), (x1, y0), (x1, y1), (x0, y1): counter-clockwise for a
    // normalised rectangle.
    explicit Polygon(const Rect<int>& r) : v{{{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}}} {}

    Point<int>& operator[](std::size_t i) { return v[i]; }
    const Point<int>& operator[](std::size_t i) const { return v[i]; }
    static constexpr std::size_t size() { return 4; }

    Rect<int> bounding_box() const { return bounding_box_of(v, 4); }
    Polygon& operator+=(const Point<int>& d)
    {
        for (auto& p : v)
            p += d;
        return *this;
    }

    friend bool operator==(const Polygon& a, const Polygon& b) = default;
};

// True when the corners p0..p3 in their stored order form an axis-parallel
// rectangle, its first edge horizontal or vertical.
inline bool is_axis_parallel(const Polygon<int, 4>& b)
{
    return (b[0].y == b[1].y && b[1].x == b[2].x && b[2].y == b[3].y && b[3].x == b[0].x) ||
           (b[0].x == b[1].x && b[1].y == b[2].y && b[2].x == b[3].x && b[3].y == b[0].y);
}

inline Polygon<int, 0>::Polygon(const Polygon<int, 4>& box) : std::vector<Point<int>>(box.v.begin(), box.v.end()) {}

inline double Polygon<int, 3>::perimeter() const
{
    double sum = 0.0;
    for (std::size_t i = 0, j = 2; i < 3; j = i++) {
        double dx = static_cast<double>(v[i].x) - v[j].x;
        double dy = static_cast<double>(v[i].y) - v[j].y;
        sum += std::sqrt(dx * dx + dy * dy);
    }
    return sum;
}

inline Polygon<int> operator*(const Matrix2& m, Polygon<int> p)
{
    for (auto& q : p)
        q = transform_point(m, q);
    return p;
}

inline Polygon<int, 4> operator*(const Matrix2& m, Polygon<int, 4> b)
{
    for (auto& q : b.v)
        q = transform_point(m, q);
    return b;
}

// "x y, x y, ...", the form of the ASCII writer and of listings.
inline std::ostream& operator<<(std::ostream& os, const Polygon<int>& p) { return write_vertices(os, p, p.size()); }
inline std::ostream& operator<<(std::ostream& os, const Polygon<int, 4>& b) { return write_vertices(os, b.v, 4); }

} // namespace TD::util
