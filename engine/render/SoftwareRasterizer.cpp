#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

using Pixel = std::uint32_t;

std::uint32_t channel(float v) {
  // NaN becomes 0, as a clamp of it would not.
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<std::uint32_t>(std::lround(v * 255.0f));
}

// x * f / 255, rounded, for 8-bit x and f.
std::uint32_t mul8(std::uint32_t x, std::uint32_t f) {
  const std::uint32_t t = x * f + 128;
  return (t + (t >> 8)) >> 8;
}

// Premultiplied source over destination.
Pixel over(Pixel s, Pixel d) {
  const std::uint32_t ia = 255 - (s >> 24);
  std::uint32_t rb = (d & 0x00FF00FFu) * ia + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return s + (rb | ag);
}

void plot(Pixel& d, Pixel s) {
  const std::uint32_t a = s >> 24;
  if (a == 255) {
    d = s;
  } else if (a != 0) {
    d = over(s, d);
  }
}

// A colour as the multipliers of a premultiplied texel: red, green and blue scaled by alpha too.
struct Tint {
  std::uint32_t r = 255, g = 255, b = 255, a = 255;

  static Tint Of(std::uint32_t r8, std::uint32_t g8, std::uint32_t b8, std::uint32_t a8) {
    return {mul8(r8, a8), mul8(g8, a8), mul8(b8, a8), a8};
  }
  static Tint Of(const Color& c) { return Of(channel(c.r), channel(c.g), channel(c.b), channel(c.a)); }
  bool white() const { return r == 255 && g == 255 && b == 255 && a == 255; }
  // The colour itself, premultiplied: what an untextured pixel is.
  Pixel flat() const { return (a << 24) | (r << 16) | (g << 8) | b; }
  Pixel apply(Pixel t) const {
    return (mul8(t >> 24, a) << 24) | (mul8((t >> 16) & 0xFF, r) << 16) | (mul8((t >> 8) & 0xFF, g) << 8) |
           mul8(t & 0xFF, b);
  }
};

bool sameColor(const Color& a, const Color& b) {
  return channel(a.r) == channel(b.r) && channel(a.g) == channel(b.g) && channel(a.b) == channel(b.b) &&
         channel(a.a) == channel(b.a);
}

bool finite(const RenderVertex& v) {
  return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.uv.x) && std::isfinite(v.uv.y);
}

// The first pixel whose centre lies at or past edge, limited to [lo, hi] before it becomes an int.
int firstPixel(float edge, int lo, int hi) {
  const float p = std::ceil(edge - 0.5f);
  if (!(p > static_cast<float>(lo))) return lo;
  if (p >= static_cast<float>(hi)) return hi;
  return static_cast<int>(p);
}

// A texel index from a texel coordinate: the floor, held inside the picture (NaN gives 0).
int texel(float coordinate, int last) {
  if (!(coordinate > 0.0f)) return 0;
  if (coordinate >= static_cast<float>(last)) return last;
  return static_cast<int>(coordinate);
}

// A texel coordinate in 16.16 fixed point, held to a range that cannot overflow (NaN gives 0).
std::int64_t toFixed(float coordinate) {
  const double f = static_cast<double>(coordinate) * 65536.0;
  if (!(f > -1.0e15)) return f != f ? 0 : static_cast<std::int64_t>(-1.0e15);
  if (f >= 1.0e15) return static_cast<std::int64_t>(1.0e15);
  return std::llround(f);
}

Pixel* row(const RasterTarget& t, int y) { return t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch; }

// An upright rectangle on screen with the texel coordinates of its edges (texels, not 0..1).
struct Quad {
  float left = 0, top = 0, right = 0, bottom = 0;
  float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
};

// Whether six corners are two triangles that together cover one upright rectangle exactly, in
// one colour, with u following x and v following y (so the picture is upright, maybe flipped).
bool asQuad(const RenderVertex* v, bool textured, Quad& q) {
  for (int i = 0; i < 6; ++i) {
    if (!finite(v[i])) return false;
  }
  const float x0 = v[0].position.x, y0 = v[0].position.y;
  float x1 = x0, y1 = y0;
  for (int i = 1; i < 6; ++i) {
    if (v[i].position.x != x0) x1 = v[i].position.x;
    if (v[i].position.y != y0) y1 = v[i].position.y;
  }
  if (x1 == x0 || y1 == y0) return false;
  const float left = std::min(x0, x1), right = std::max(x0, x1);
  const float top = std::min(y0, y1), bottom = std::max(y0, y1);
  int corner[6];
  float u[2] = {0, 0}, w[2] = {0, 0};
  bool uSet[2] = {false, false}, vSet[2] = {false, false};
  for (int i = 0; i < 6; ++i) {
    const RenderVertex& c = v[i];
    if ((c.position.x != left && c.position.x != right) || (c.position.y != top && c.position.y != bottom)) return false;
    if (i > 0 && !sameColor(c.color, v[0].color)) return false;
    const int cx = c.position.x == right ? 1 : 0;
    const int cy = c.position.y == bottom ? 1 : 0;
    corner[i] = cx | (cy << 1);
    if (textured) {
      if (uSet[cx] && u[cx] != c.uv.x) return false;
      if (vSet[cy] && w[cy] != c.uv.y) return false;
      u[cx] = c.uv.x;
      w[cy] = c.uv.y;
      uSet[cx] = vSet[cy] = true;
    }
  }
  // Each triangle has three different corners; the corner each leaves out must be opposite
  // the other's, or the two overlap instead of sharing the diagonal.
  int missing[2];
  for (int t = 0; t < 2; ++t) {
    const int a = corner[t * 3], b = corner[t * 3 + 1], c = corner[t * 3 + 2];
    if (a == b || b == c || a == c) return false;
    missing[t] = 6 - a - b - c;
  }
  if ((missing[0] ^ missing[1]) != 3) return false;
  q.left = left;
  q.right = right;
  q.top = top;
  q.bottom = bottom;
  q.uLeft = u[0];
  q.uRight = u[1];
  q.vTop = w[0];
  q.vBottom = w[1];
  return true;
}

void fillQuad(const RasterTarget& t, const RasterRect& clip, const Quad& q, const Tint& tint) {
  const int x0 = firstPixel(q.left, clip.x0, clip.x1), x1 = firstPixel(q.right, clip.x0, clip.x1);
  const int y0 = firstPixel(q.top, clip.y0, clip.y1), y1 = firstPixel(q.bottom, clip.y0, clip.y1);
  if (x0 >= x1 || y0 >= y1) return;
  const Pixel s = tint.flat();
  if ((s >> 24) == 0) return;
  for (int y = y0; y < y1; ++y) {
    Pixel* d = row(t, y);
    if ((s >> 24) == 255) {
      std::fill(d + x0, d + x1, s);
    } else {
      for (int x = x0; x < x1; ++x) d[x] = over(s, d[x]);
    }
  }
}

void copyQuad(const RasterTarget& t, const RasterRect& clip, const Quad& q, const RasterTexture& tex, const Tint& tint) {
  const int x0 = firstPixel(q.left, clip.x0, clip.x1), x1 = firstPixel(q.right, clip.x0, clip.x1);
  const int y0 = firstPixel(q.top, clip.y0, clip.y1), y1 = firstPixel(q.bottom, clip.y0, clip.y1);
  if (x0 >= x1 || y0 >= y1 || tint.a == 0) return;
  const float uL = q.uLeft * static_cast<float>(tex.width), uR = q.uRight * static_cast<float>(tex.width);
  const float vT = q.vTop * static_cast<float>(tex.height), vB = q.vBottom * static_cast<float>(tex.height);
  const float du = (uR - uL) / (q.right - q.left);
  const float dv = (vB - vT) / (q.bottom - q.top);
  // Texel columns in 16.16 fixed point from the first drawn pixel's centre.
  const double uStart = (static_cast<double>(uL) + (static_cast<double>(x0) + 0.5 - q.left) * du) * 65536.0;
  if (!std::isfinite(uStart) || !std::isfinite(du) || !std::isfinite(dv)) return;
  const std::int64_t u0 = std::llround(std::clamp(uStart, -1.0e12, 1.0e12));
  const std::int64_t step = std::llround(std::clamp(static_cast<double>(du) * 65536.0, -1.0e12, 1.0e12));
  const std::int64_t lastColumn = tex.width - 1;
  const int lastRow = tex.height - 1;
  const bool white = tint.white();
  // Whether the span's texel columns all lie inside the picture, so no column needs holding in.
  const std::int64_t firstColumn = u0 >> 16, endColumn = (u0 + step * (x1 - x0 - 1)) >> 16;
  const bool inside = firstColumn >= 0 && firstColumn <= lastColumn && endColumn >= 0 && endColumn <= lastColumn;
  // A stretched picture repeats a texel row over several screen rows: an opaque one drawn at
  // full strength is the row above again.
  int lastTexelRow = -1;
  const Pixel* lastDrawn = nullptr;
  for (int y = y0; y < y1; ++y) {
    const float v = vT + (static_cast<float>(y) + 0.5f - q.top) * dv;
    const int ty = texel(v, lastRow);
    const std::size_t at = static_cast<std::size_t>(ty);
    const RasterTexture::Row kind = at < tex.rows.size() ? tex.rows[at] : RasterTexture::Row::Mixed;
    if (kind == RasterTexture::Row::Clear) continue;
    Pixel* d = row(t, y);
    const bool opaque = kind == RasterTexture::Row::Opaque && tint.a == 255;
    if (opaque && ty == lastTexelRow && lastDrawn) {
      std::copy(lastDrawn + x0, lastDrawn + x1, d + x0);
      continue;
    }
    lastTexelRow = opaque ? ty : -1;
    lastDrawn = opaque ? d : nullptr;
    const Pixel* src = tex.pixels.data() + static_cast<std::size_t>(ty) * static_cast<std::size_t>(tex.width);
    std::int64_t u = u0;
    if (white && opaque && inside) {
      for (int x = x0; x < x1; ++x, u += step) d[x] = src[u >> 16];
    } else if (white && inside) {
      for (int x = x0; x < x1; ++x, u += step) {
        const Pixel s = src[u >> 16];
        const std::uint32_t a = s >> 24;
        if (a == 255) {
          d[x] = s;
        } else if (a != 0) {
          d[x] = over(s, d[x]);
        }
      }
    } else if (white) {
      for (int x = x0; x < x1; ++x, u += step) plot(d[x], src[std::clamp<std::int64_t>(u >> 16, 0, lastColumn)]);
    } else {
      for (int x = x0; x < x1; ++x, u += step) {
        const Pixel s = src[std::clamp<std::int64_t>(u >> 16, 0, lastColumn)];
        if ((s >> 24) != 0) plot(d[x], tint.apply(s));
      }
    }
  }
}

// The x at which an edge crosses the row's centre line. The two ends are put in one order
// first, so the two triangles that share an edge find the same x on it.
float edgeX(const RenderVertex* p, const RenderVertex* q, float y) {
  if (q->position.y < p->position.y || (q->position.y == p->position.y && q->position.x < p->position.x)) std::swap(p, q);
  const float dy = q->position.y - p->position.y;
  if (dy == 0.0f) return p->position.x;
  return p->position.x + (y - p->position.y) * (q->position.x - p->position.x) / dy;
}

// How a value given at three corners changes across the screen.
struct Plane {
  float at0 = 0, dx = 0, dy = 0;
  float at(float x, float y, float x0, float y0) const { return at0 + dx * (x - x0) + dy * (y - y0); }
};

void drawTriangle(const RasterTarget& t, const RasterRect& clip, const RenderVertex* v, const RasterTexture* tex) {
  if (!finite(v[0]) || !finite(v[1]) || !finite(v[2])) return;
  const RenderVertex* s[3] = {&v[0], &v[1], &v[2]};
  std::sort(s, s + 3, [](const RenderVertex* a, const RenderVertex* b) { return a->position.y < b->position.y; });
  const RenderVertex *a = s[0], *b = s[1], *c = s[2];
  if (!(c->position.y > a->position.y)) return;
  const float x0 = v[0].position.x, y0 = v[0].position.y;
  const float ex1 = v[1].position.x - x0, ey1 = v[1].position.y - y0;
  const float ex2 = v[2].position.x - x0, ey2 = v[2].position.y - y0;
  const float det = ex1 * ey2 - ex2 * ey1;
  if (det == 0.0f || !std::isfinite(det)) return;
  auto plane = [&](float a0, float a1, float a2) {
    const float d1 = a1 - a0, d2 = a2 - a0;
    return Plane{a0, (d1 * ey2 - d2 * ey1) / det, (d2 * ex1 - d1 * ex2) / det};
  };
  const int rowFirst = firstPixel(a->position.y, clip.y0, clip.y1);
  const int rowEnd = firstPixel(c->position.y, clip.y0, clip.y1);
  if (rowFirst >= rowEnd) return;

  const bool uniform = sameColor(v[0].color, v[1].color) && sameColor(v[0].color, v[2].color);
  const Tint tint = Tint::Of(v[0].color);
  Plane cr, cg, cb, ca;
  if (!uniform) {
    cr = plane(v[0].color.r, v[1].color.r, v[2].color.r);
    cg = plane(v[0].color.g, v[1].color.g, v[2].color.g);
    cb = plane(v[0].color.b, v[1].color.b, v[2].color.b);
    ca = plane(v[0].color.a, v[1].color.a, v[2].color.a);
  } else if (tint.a == 0) {
    return;
  }
  Plane pu, pv;
  if (tex) {
    const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    pu = plane(v[0].uv.x * w, v[1].uv.x * w, v[2].uv.x * w);
    pv = plane(v[0].uv.y * h, v[1].uv.y * h, v[2].uv.y * h);
  }
  const std::int64_t lastColumn = tex ? tex->width - 1 : 0, lastRow = tex ? tex->height - 1 : 0;
  // Kept in locals: the stores to the picture could otherwise alias them for the compiler.
  const Pixel* texels = tex ? tex->pixels.data() : nullptr;
  const std::int64_t texWidth = tex ? tex->width : 0;
  const std::int64_t uStep = toFixed(pu.dx), vStep = toFixed(pv.dx);

  for (int y = rowFirst; y < rowEnd; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    const float xLong = edgeX(a, c, yc);
    const float xShort = yc < b->position.y ? edgeX(a, b, yc) : edgeX(b, c, yc);
    const int xBegin = firstPixel(std::min(xLong, xShort), clip.x0, clip.x1);
    const int xEnd = firstPixel(std::max(xLong, xShort), clip.x0, clip.x1);
    if (xBegin >= xEnd) continue;
    Pixel* d = row(t, y);
    const float xc = static_cast<float>(xBegin) + 0.5f;
    float r = 0, g = 0, bl = 0, al = 0;
    if (!uniform) {
      r = cr.at(xc, yc, x0, y0);
      g = cg.at(xc, yc, x0, y0);
      bl = cb.at(xc, yc, x0, y0);
      al = ca.at(xc, yc, x0, y0);
    }
    auto tintAt = [&] { return Tint::Of(channel(r), channel(g), channel(bl), channel(al)); };
    auto advance = [&] {
      r += cr.dx;
      g += cg.dx;
      bl += cb.dx;
      al += ca.dx;
    };
    if (!tex) {
      if (uniform) {
        const Pixel p = tint.flat();
        if ((p >> 24) == 255) {
          std::fill(d + xBegin, d + xEnd, p);
        } else {
          for (int x = xBegin; x < xEnd; ++x) d[x] = over(p, d[x]);
        }
      } else {
        for (int x = xBegin; x < xEnd; ++x, advance()) plot(d[x], tintAt().flat());
      }
      continue;
    }
    // Texel coordinates in 16.16 fixed point, from this row's first pixel.
    std::int64_t u = toFixed(pu.at(xc, yc, x0, y0)), w = toFixed(pv.at(xc, yc, x0, y0));
    if (uniform) {
      const bool white = tint.white();
      for (int x = xBegin; x < xEnd; ++x, u += uStep, w += vStep) {
        const std::int64_t tx = std::clamp<std::int64_t>(u >> 16, 0, lastColumn);
        const std::int64_t ty = std::clamp<std::int64_t>(w >> 16, 0, lastRow);
        const Pixel p = texels[ty * texWidth + tx];
        if ((p >> 24) == 0) continue;
        plot(d[x], white ? p : tint.apply(p));
      }
    } else {
      for (int x = xBegin; x < xEnd; ++x, u += uStep, w += vStep, advance()) {
        const std::int64_t tx = std::clamp<std::int64_t>(u >> 16, 0, lastColumn);
        const std::int64_t ty = std::clamp<std::int64_t>(w >> 16, 0, lastRow);
        plot(d[x], tintAt().apply(texels[ty * texWidth + tx]));
      }
    }
  }
}

}  // namespace

void SoftwareRasterizer::Fill(const RasterTarget& target, const RasterRect& area, Color color) {
  const Pixel p = 0xFF000000u | (channel(color.r) << 16) | (channel(color.g) << 8) | channel(color.b);
  const RasterRect a = area.Intersect({0, 0, target.width, target.height});
  for (int y = a.y0; y < a.y1; ++y) std::fill(row(target, y) + a.x0, row(target, y) + a.x1, p);
}

RasterRect SoftwareRasterizer::ClipOf(const DrawCommand& command, int width, int height) {
  const RasterRect all{0, 0, width, height};
  if (!command.clipped) return all;
  const Rect& c = command.clip;
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.width) || !std::isfinite(c.height)) return {};
  // As SDL's renderer takes a mask's clip: the corner rounded down, the size rounded up.
  auto bounded = [](double v) { return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)); };
  const int x = bounded(std::floor(c.x)), y = bounded(std::floor(c.y));
  const int w = bounded(std::ceil(c.width)), h = bounded(std::ceil(c.height));
  if (w <= 0 || h <= 0) return {};
  return all.Intersect({x, y, bounded(static_cast<double>(x) + w), bounded(static_cast<double>(y) + h)});
}

bool SoftwareRasterizer::Invisible(const DrawCommand& command) {
  return std::all_of(command.vertices.begin(), command.vertices.end(),
                     [](const RenderVertex& v) { return channel(v.color.a) == 0; });
}

void SoftwareRasterizer::Draw(const RasterTarget& target, const DrawCommand& command, const RasterTexture* texture,
                              const RasterRect& clip) {
  if (clip.empty() || !target.pixels) return;
  if (texture && texture->empty()) texture = nullptr;
  const std::vector<RenderVertex>& v = command.vertices;
  const std::size_t n = v.size() / 3 * 3;
  Quad quad;
  for (std::size_t i = 0; i < n;) {
    if (i + 6 <= n && asQuad(&v[i], texture != nullptr, quad)) {
      const Tint tint = Tint::Of(v[i].color);
      if (texture) {
        copyQuad(target, clip, quad, *texture, tint);
      } else {
        fillQuad(target, clip, quad, tint);
      }
      i += 6;
      continue;
    }
    drawTriangle(target, clip, &v[i], texture);
    i += 3;
  }
}

}  // namespace engine
