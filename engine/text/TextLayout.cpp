/*
 * Turns a string into positioned quads inside a rectangle whose origin is its bottom-left corner,
 * with y up. Build parses the markup once and calls BuildAtSize for the fixed size, or repeatedly
 * while it searches for the largest size that fits. BuildAtSize measures the elements, splits them
 * into lines, stacks the baselines and then writes one CharacterInfo per element. Elements,
 * measures and characters share the same index throughout, so none may be dropped on the way.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/FontAsset.h"
#include "engine/text/RichTextParser.h"
#include "engine/text/SpriteSet.h"

namespace engine {
namespace {

constexpr float k_Epsilon = 0.01f;
constexpr float k_AutoSizeStep = 0.1f;
constexpr float k_MaxFontSize = 2000.0f;

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
bool isNewline(char32_t c) { return c == U'\n'; }
bool hasNoAdvance(char32_t c) { return c == U'\n' || c == U'\r' || c == 0x200B; }

// Metrics of one element, scaled to its own size. The face and glyph are borrowed from the font;
// glyph stays null for sprites and for characters without advance.
struct Measured {
  float size = 0.0f;
  float advance = 0.0f;
  float kernBefore = 0.0f;
  float ascent = 0.0f;
  float descent = 0.0f;
  float gap = 0.0f;
  FontFace* face = nullptr;
  const Glyph* glyph = nullptr;
};

Measured measure(const RichTextElement& e, const RichTextElement* previous, const Measured* previousMeasure,
                 const TextSettings& settings, FontAsset& font, float fontSize) {
  Measured m;
  m.size = e.size.Resolve(fontSize);
  const float scale = m.size / static_cast<float>(FontFace::k_SampleSize);
  m.face = &font.Face(settings.bold || e.bold);
  m.ascent = m.face->ascent() * scale;
  m.descent = m.face->descent() * scale;
  m.gap = std::max(0.0f, m.face->lineSkip() - m.face->ascent() - m.face->descent()) * scale;
  if (e.sprite) {
    m.advance = e.sprite->advance * m.size;
    // A sprite of height 1 with offset -0.1 at size 40 reaches 36 above and 4 below the baseline;
    // the extent grows only where that exceeds the font's own.
    m.ascent = std::max(m.ascent, (e.sprite->offset.y + e.sprite->size.y) * m.size);
    m.descent = std::max(m.descent, -e.sprite->offset.y * m.size);
    return m;
  }
  // Leaving here keeps the ascent and descent, so a line holding only a line break still has
  // height.
  if (hasNoAdvance(e.codepoint)) return m;
  // Tabs and other blanks take a space's width.
  const char32_t drawn = isSpace(e.codepoint) ? U' ' : e.codepoint;
  m.glyph = &m.face->GetGlyph(drawn);
  m.advance = m.glyph->advance * scale;
  // Kerning applies only between two glyphs of the same face and size, since the pair values
  // belong to one face and the scale to one size.
  if (previous && previousMeasure && previousMeasure->glyph && !previous->sprite && previousMeasure->face == m.face &&
      previousMeasure->size == m.size) {
    m.kernBefore = m.face->Kerning(previousMeasure->glyph->codepoint, drawn) * scale;
  }
  return m;
}

struct LineSpan {
  int begin;
  int end;  // one past the last element
};

// Splits the elements into consecutive spans that cover them all. Trailing blanks stay on the line
// they end, and at least one span comes back even for empty text.
std::vector<LineSpan> breakLines(const std::vector<RichTextElement>& elements, const std::vector<Measured>& m,
                                 bool wrapping, float width) {
  std::vector<LineSpan> spans;
  const int n = static_cast<int>(elements.size());
  int lineStart = 0;
  int lastBreak = -1;
  float x = 0.0f;
  int i = 0;
  while (i < n) {
    const auto& e = elements[static_cast<std::size_t>(i)];
    const auto& mi = m[static_cast<std::size_t>(i)];
    if (!e.sprite && isNewline(e.codepoint)) {
      spans.push_back({lineStart, i + 1});
      lineStart = i + 1;
      lastBreak = -1;
      x = 0.0f;
      ++i;
      continue;
    }
    const bool blank = !e.sprite && isSpace(e.codepoint);
    const float right = x + (i > lineStart ? mi.kernBefore : 0.0f) + mi.advance;
    // Blanks may run past the edge, and the first element of a line is accepted whatever its
    // width, which guarantees progress in a box narrower than one character.
    if (wrapping && !blank && right > width + k_Epsilon && i > lineStart) {
      // Goes back to the element after the last blank and measures again from 0. With advances 30,
      // 30, blank 10, 30, 30 and a width of 100, the fifth element would end at 130, so the line
      // closes after the blank and the fourth element starts the next one.
      if (lastBreak >= lineStart) {
        spans.push_back({lineStart, lastBreak + 1});
        lineStart = lastBreak + 1;
        i = lineStart;
        lastBreak = -1;
        x = 0.0f;
        continue;
      }
      // With no blank to break at, the line splits before this element, unless it and its
      // neighbour are both protected; then it runs over the edge.
      const bool insideNoBreak = e.noBreak && elements[static_cast<std::size_t>(i - 1)].noBreak;
      if (!insideNoBreak) {
        spans.push_back({lineStart, i});
        lineStart = i;
        x = 0.0f;
        continue;
      }
    }
    x = right;
    if (blank && !e.noBreak) lastBreak = i;
    ++i;
  }
  spans.push_back({lineStart, n});
  return spans;
}

}  // namespace

// Reads vertex 0, the bottom-left corner as laid out; MaxX reads vertex 2, the top-right one.
// Invisible characters are ignored, and 0 comes back when nothing is visible.
float TextLayout::MinX() const {
  float v = 0.0f;
  bool any = false;
  for (const auto& c : characters) {
    if (!c.isVisible) continue;
    v = any ? std::min(v, c.vertices[0].x) : c.vertices[0].x;
    any = true;
  }
  return v;
}

float TextLayout::MaxX() const {
  float v = 0.0f;
  bool any = false;
  for (const auto& c : characters) {
    if (!c.isVisible) continue;
    v = any ? std::max(v, c.vertices[2].x) : c.vertices[2].x;
    any = true;
  }
  return v;
}

TextLayout TextLayout::BuildAtSize(const std::vector<RichTextElement>& elements, const TextSettings& settings,
                                   FontAsset& font, Vector2 rectSize, float fontSize) {
  TextLayout layout;
  layout.fontSize = fontSize;
  std::vector<Measured> m;
  m.reserve(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    m.push_back(measure(elements[i], i > 0 ? &elements[i - 1] : nullptr, i > 0 ? &m[i - 1] : nullptr, settings, font,
                        fontSize));
  }
  const std::vector<LineSpan> spans = breakLines(elements, m, settings.wrapping, rectSize.x);

  // Line metrics: the tallest element sets a line's ascent and descent; an empty line takes
  // the metrics of the size in effect where it is.
  const Measured base = [&] {
    RichTextElement plain;
    plain.codepoint = U'\n';
    return measure(plain, nullptr, nullptr, settings, font, fontSize);
  }();
  std::vector<LineInfo> lines;
  std::vector<float> gaps;
  for (const auto& span : spans) {
    LineInfo line;
    line.firstCharacter = span.begin;
    line.lastCharacter = span.end - 1;
    float gap = 0.0f;
    bool any = false;
    for (int i = span.begin; i < span.end; ++i) {
      const auto& mi = m[static_cast<std::size_t>(i)];
      line.ascent = any ? std::max(line.ascent, mi.ascent) : mi.ascent;
      line.descent = any ? std::max(line.descent, mi.descent) : mi.descent;
      gap = any ? std::max(gap, mi.gap) : mi.gap;
      any = true;
    }
    if (!any) {
      // An empty line past the start follows a line break, so the element before it carries the
      // size that was in effect; only text without elements uses base.
      const Measured& near = span.begin > 0 ? m[static_cast<std::size_t>(span.begin - 1)] : base;
      line.ascent = near.ascent;
      line.descent = near.descent;
      gap = near.gap;
    }
    // Width without trailing blanks and the line break.
    float x = 0.0f;
    float width = 0.0f;
    for (int i = span.begin; i < span.end; ++i) {
      const auto& e = elements[static_cast<std::size_t>(i)];
      const auto& mi = m[static_cast<std::size_t>(i)];
      x += (i > span.begin ? mi.kernBefore : 0.0f) + mi.advance;
      // x counts every advance, but width takes it over only at visible content: a word of 40
      // followed by a blank of 10 leaves the width at 40.
      if (e.sprite || (!isSpace(e.codepoint) && !hasNoAdvance(e.codepoint))) width = x;
    }
    line.width = width;
    lines.push_back(line);
    gaps.push_back(gap);
  }

  // Baselines from the top of the block down, then the block placed in the rectangle.
  float y = 0.0f;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // With ascent 30, descent 8 and gap 2, two lines get baselines -30 and -70, and the block is
    // 78 high, since no gap follows the last line.
    if (l > 0) y -= lines[l - 1].descent + gaps[l - 1] + lines[l].ascent;
    else y = -lines[l].ascent;
    lines[l].baseline = y;
  }
  const float blockHeight = lines.empty() ? 0.0f : -(lines.back().baseline - lines.back().descent);
  float blockWidth = 0.0f;
  for (const auto& line : lines) blockWidth = std::max(blockWidth, line.width);
  float top = rectSize.y;
  switch (settings.verticalAlignment) {
    case TextSettings::VerticalAlignment::Top:
      top = rectSize.y;
      break;
    case TextSettings::VerticalAlignment::Middle:
      top = (rectSize.y + blockHeight) * 0.5f;
      break;
    case TextSettings::VerticalAlignment::Bottom:
      top = blockHeight;
      break;
  }
  for (auto& line : lines) line.baseline += top;
  layout.preferredSize = {blockWidth, blockHeight};
  layout.fits = blockHeight <= rectSize.y + k_Epsilon && blockWidth <= rectSize.x + k_Epsilon;

  // Quads.
  const GlyphAtlas* atlas = &font.atlas();
  layout.characters.resize(elements.size());
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const LineInfo& line = lines[l];
    // The baselines now count from the rectangle's bottom edge at y 0, so a line is hidden when
    // its descent reaches below that. Its characters are still placed, which keeps the indices
    // intact.
    const bool hidden = settings.overflow == TextSettings::Overflow::Truncate && line.baseline - line.descent < -k_Epsilon;
    if (hidden) layout.truncated = true;
    float pen = 0.0f;
    switch (settings.horizontalAlignment) {
      case TextSettings::HorizontalAlignment::Left:
        pen = 0.0f;
        break;
      case TextSettings::HorizontalAlignment::Center:
        pen = (rectSize.x - line.width) * 0.5f;
        break;
      case TextSettings::HorizontalAlignment::Right:
        pen = rectSize.x - line.width;
        break;
    }
    for (int i = line.firstCharacter; i <= line.lastCharacter; ++i) {
      const auto& e = elements[static_cast<std::size_t>(i)];
      const auto& mi = m[static_cast<std::size_t>(i)];
      if (i > line.firstCharacter) pen += mi.kernBefore;
      CharacterInfo& c = layout.characters[static_cast<std::size_t>(i)];
      c.character = e.sprite ? 0 : e.codepoint;
      c.lineNumber = static_cast<int>(l);
      c.sourceIndex = e.sourceIndex;
      c.baseline = line.baseline;
      c.origin = pen;
      c.xAdvance = pen + mi.advance;
      c.pointSize = mi.size;
      c.bold = settings.bold || e.bold;
      c.style = e.style;
      const Color tint = e.color.value_or(settings.color);
      // A markup colour replaces the text's colour, but its alpha is multiplied by the text's, so
      // fading the whole text fades it too: 0.5 and 0.5 give 0.25. Without markup the tint already
      // holds that alpha, hence the factor 1.
      c.color = Color(tint.r, tint.g, tint.b, tint.a * (e.color ? settings.color.a : 1.0f));
      float left = pen, right = pen, bottom = line.baseline, upper = line.baseline;
      if (e.sprite) {
        c.sprite = e.sprite;
        c.color = Color(1, 1, 1, settings.color.a);
        left = pen + e.sprite->offset.x * mi.size;
        right = left + e.sprite->size.x * mi.size;
        bottom = line.baseline + e.sprite->offset.y * mi.size;
        upper = bottom + e.sprite->size.y * mi.size;
        c.isVisible = !hidden;
      } else if (mi.glyph && mi.glyph->width > 0.0f) {
        const float scale = mi.size / static_cast<float>(FontFace::k_SampleSize);
        left = pen + mi.glyph->bearingX * scale;
        right = left + mi.glyph->width * scale;
        upper = line.baseline + mi.glyph->top * scale;
        bottom = upper - mi.glyph->height * scale;
        const Rect& r = mi.glyph->atlasRect;
        // Same corner order as the vertices. Atlas y runs down, so the bottom corners take r.y +
        // r.height. The values are atlas pixels, so they still hold after the atlas grows taller.
        c.uvs = {Vector2{r.x, r.y + r.height}, Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y},
                 Vector2{r.x + r.width, r.y + r.height}};
        c.atlas = atlas;
        c.isVisible = !hidden;
      }
      c.vertices = {Vector2{left, bottom}, Vector2{left, upper}, Vector2{right, upper}, Vector2{right, bottom}};
      pen += mi.advance;
    }
  }
  layout.lines = std::move(lines);
  return layout;
}

TextLayout TextLayout::Build(std::string_view text, const TextSettings& settings, FontAsset& font,
                             const SpriteSet* sprites, Vector2 rectSize) {
  const std::vector<RichTextElement> elements = RichTextParser::Parse(text, settings.richText, sprites);
  if (!settings.autoSize) return BuildAtSize(elements, settings, font, rectSize, settings.fontSize);
  // The largest size on a 0.1 pixel grid that fits, found by halving (a smaller size never
  // needs more room); the minimum when nothing fits.
  // Authored limits outside any sensible size are held to one.
  auto sane = [](float v, float fallback) { return std::isfinite(v) ? std::clamp(v, k_AutoSizeStep, k_MaxFontSize) : fallback; };
  const float minimum = sane(settings.fontSizeMin, k_AutoSizeStep);
  const float maximum = sane(settings.fontSizeMax, k_MaxFontSize);
  // A minimum above the maximum gives way to it: 30 and 20 leave both ends at 20, with zero steps.
  const float low = std::min(minimum, maximum);
  const float high = std::max(low, maximum);
  // Adding 0.5 rounds to the nearest step, so a range of 10 to 20 gives 100 even if the division
  // lands just below it.
  const int steps = static_cast<int>(std::floor((high - low) / k_AutoSizeStep + 0.5f));
  auto sizeAt = [&](int step) { return low + static_cast<float>(step) * k_AutoSizeStep; };
  TextLayout best = BuildAtSize(elements, settings, font, rectSize, sizeAt(steps));
  if (best.fits) return best;
  int lo = 0, hi = steps;  // lo is the largest known to fit (or the minimum), hi does not fit
  TextLayout atLow = BuildAtSize(elements, settings, font, rectSize, sizeAt(0));
  if (!atLow.fits) return atLow;
  best = std::move(atLow);
  // Ends when the two bounds are neighbours, so lo is the answer and best already holds its
  // layout. A range of 100 steps takes at most seven trials.
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    TextLayout trial = BuildAtSize(elements, settings, font, rectSize, sizeAt(mid));
    if (trial.fits) {
      lo = mid;
      best = std::move(trial);
    } else {
      hi = mid;
    }
  }
  return best;
}

}  // namespace engine
