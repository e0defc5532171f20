/*
 * Turns a UTF-8 string, with or without markup, into a flat list of characters and sprites that
 * each carry the formatting in effect. The parser walks the text from front to back: at an opening
 * bracket it tries a tag, and whatever is not accepted as one is decoded as ordinary text. Opening
 * tags raise counters or push values, closing tags undo them, and each new element copies the
 * innermost state. Sizes stay relative here and are resolved later against a base size.
 */
#include "engine/text/RichTextParser.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/SpriteSet.h"

namespace engine {
namespace {

// Decodes one UTF-8 sequence at i and moves past it; a broken sequence gives U+FFFD and one byte.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // All continuation bytes must lie inside the text: a three-byte lead needs two more after it. On
  // a shortfall only the lead is consumed, so the bytes that follow are decoded on their own.
  if (i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six low bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

bool parseNumber(std::string_view text, float& out) {
  if (text.empty()) return false;
  // strtof needs a terminated string, which a view does not promise. The end check rejects
  // trailing text, so 12 is a number and 12pt is not.
  std::string copy(text);
  char* end = nullptr;
  out = std::strtof(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Holds the state of one parse. It keeps only a view of the text, so the text must outlive it, and
// Run moves the result out, so an instance serves for one run.
class Parser {
 public:
  Parser(std::string_view text, const SpriteSet* sprites) : text_(text), sprites_(sprites) {}

  std::vector<RichTextElement> Run() {
    std::size_t i = 0;
    while (i < text_.size()) {
      if (text_[i] == '<' && tryTag(i)) continue;
      emit(i);
    }
    return std::move(out_);
  }

 private:
  void emit(std::size_t& i) {
    RichTextElement e = current();
    e.sourceIndex = static_cast<int>(i);
    e.codepoint = decodeUtf8(text_, i);
    out_.push_back(std::move(e));
  }

  RichTextElement current() const {
    RichTextElement e;
    e.bold = bold_ > 0;
    e.noBreak = noBreak_ > 0;
    if (!colors_.empty()) e.color = colors_.back();
    if (!sizes_.empty()) e.size = sizes_.back();
    if (!styles_.empty()) e.style = styles_.back();
    return e;
  }

  // Consumes the tag at i when it is one we know; otherwise leaves i for the text.
  bool tryTag(std::size_t& i) {
    const std::size_t close = text_.find('>', i + 1);
    if (close == std::string_view::npos) return false;
    const std::string_view body = text_.substr(i + 1, close - i - 1);
    if (noParse_) {
      // While protection is on, only its own closing tag counts. When a bracket is followed
      // directly by that closing tag, the first body found still contains the second bracket, so
      // the first is emitted as text and the next step ends the protection.
      if (lower(body) != "/noparse") return false;
      noParse_ = false;
    } else {
      // A second opening bracket in the body means the first was plain text: a less-than sign
      // ahead of a bold tag is shown, and the bold tag is then tried on its own.
      if (body.find('<') != std::string_view::npos || !apply(body, i)) return false;
    }
    i = close + 1;
    return true;
  }

  bool apply(std::string_view body, std::size_t at) {
    const std::string name = lower(body.substr(0, body.find_first_of("= ")));
    const std::size_t eq = body.find('=');
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : unquote(body.substr(eq + 1));
    if (name.size() == body.size()) {  // a bare tag
      if (name == "b") return ++bold_, true;
      if (name == "nobr") return ++noBreak_, true;
      if (name == "noparse") return noParse_ = true, true;
      // With nothing open the result is false, which leaves the closing tag visible as text.
      if (name == "/b") return bold_ > 0 && (--bold_, true);
      if (name == "/nobr") return noBreak_ > 0 && (--noBreak_, true);
      if (name == "/color") return popIfAny(colors_);
      if (name == "/size") return popIfAny(sizes_);
      if (name == "/style") return popIfAny(styles_);
      return false;
    }
    // Past the bare tags the body is longer than the name, so this index is in range. The '=' must
    // follow the name directly.
    if (name == "color" && body[name.size()] == '=') {
      auto color = RichTextParser::ParseColor(value);
      if (!color) return false;
      colors_.push_back(*color);
      return true;
    }
    if (name == "size" && body[name.size()] == '=') {
      RichTextElement::Size size;
      if (!parseSize(value, size)) return false;
      sizes_.push_back(size);
      return true;
    }
    if (name == "style" && body[name.size()] == '=') {
      if (value.empty()) return false;
      styles_.emplace_back(value);
      return true;
    }
    if (name == "sprite") return sprite(body.substr(name.size()), at);
    return false;
  }

  bool sprite(std::string_view attributes, std::size_t at) {
    // Lowering keeps the length, so the position found also fits the original text, where the
    // sprite's name keeps its case for the lookup. The 6 added below is the length of the key
    // searched for, leading space included.
    const std::size_t key = lower(attributes).find(" name=");
    if (key == std::string_view::npos) return false;
    std::string_view value = attributes.substr(key + 6);
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
      const std::size_t end = value.find(value.front(), 1);
      if (end == std::string_view::npos) return false;
      value = value.substr(1, end - 1);
    } else {
      value = value.substr(0, value.find(' '));
    }
    if (value.empty()) return false;
    const SpriteGlyph* glyph = sprites_ ? sprites_->Find(value) : nullptr;
    if (!glyph) {
      Log::Warning("Text names the sprite '" + std::string(value) + "', which " +
                   (sprites_ ? "its sprite set has not got" : "no sprite set is given for") + "; the tag is shown as text");
      return false;
    }
    RichTextElement e = current();
    e.sprite = glyph;
    e.sourceIndex = static_cast<int>(at);
    out_.push_back(std::move(e));
    return true;
  }

  // The percent sign is tested first, so -20% is read as a percentage and refused, while -20 is a
  // difference. A plain number, or one ending in px, is absolute and must be above zero.
  static bool parseSize(std::string_view v, RichTextElement::Size& size) {
    float number = 0.0f;
    if (!v.empty() && v.back() == '%') {
      if (!parseNumber(v.substr(0, v.size() - 1), number) || number <= 0.0f) return false;
      size = {RichTextElement::Size::Mode::Percent, number};
    } else if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
      if (!parseNumber(v, number)) return false;
      size = {RichTextElement::Size::Mode::Delta, number};
    } else {
      if (v.size() > 2 && lower(v.substr(v.size() - 2)) == "px") v = v.substr(0, v.size() - 2);
      if (!parseNumber(v, number) || number <= 0.0f) return false;
      size = {RichTextElement::Size::Mode::Pixels, number};
    }
    return true;
  }

  template <class T>
  static bool popIfAny(std::vector<T>& stack) {
    if (stack.empty()) return false;
    stack.pop_back();
    return true;
  }

  std::string_view text_;
  const SpriteSet* sprites_;
  std::vector<RichTextElement> out_;
  // Counters rather than flags, so inside two nested bold tags the text stays bold until both are
  // closed.
  int bold_ = 0;
  int noBreak_ = 0;
  bool noParse_ = false;
  std::vector<Color> colors_;
  std::vector<RichTextElement::Size> sizes_;
  std::vector<std::string> styles_;
};

}  // namespace

// At a base of 40, 150% gives 60 and +5 gives 45, while a difference of -50 stops at 0.
float RichTextElement::Size::Resolve(float baseSize) const {
  switch (mode) {
    case Mode::Pixels:
      return value;
    case Mode::Percent:
      return baseSize * value / 100.0f;
    case Mode::Delta:
      return baseSize + value > 0.0f ? baseSize + value : 0.0f;
    case Mode::Inherit:
      break;
  }
  return baseSize;
}

std::optional<Color> RichTextParser::ParseColor(std::string_view value) {
  struct Named {
    const char* name;
    Color color;
  };
  static const Named k_Names[] = {
      {"black", {0, 0, 0, 1}},          {"blue", {0, 0, 1, 1}},   {"green", {0, 1, 0, 1}},
      {"orange", {1, 0.5f, 0, 1}},      {"purple", {0.63f, 0.125f, 0.94f, 1}},
      {"red", {1, 0, 0, 1}},            {"white", {1, 1, 1, 1}},  {"yellow", {1, 1, 0, 1}},
  };
  if (value.empty()) return std::nullopt;
  if (value.front() != '#') {
    const std::string name = lower(value);
    for (const auto& n : k_Names) {
      if (name == n.name) return n.color;
    }
    return std::nullopt;
  }
  const std::string_view hex = value.substr(1);
  // Checking every digit first means that channel never works on a negative digit value.
  for (char c : hex) {
    if (hexValue(c) < 0) return std::nullopt;
  }
  auto channel = [&](std::size_t index, bool shortForm) {
    // The factor 17 repeats a short digit: 8 becomes 136, the same as 88 in hex, and f becomes
    // 255.
    int v = shortForm ? hexValue(hex[index]) * 17 : hexValue(hex[2 * index]) * 16 + hexValue(hex[2 * index + 1]);
    return static_cast<float>(v) / 255.0f;
  };
  switch (hex.size()) {
    case 3:
    case 4:
      return Color(channel(0, true), channel(1, true), channel(2, true), hex.size() == 4 ? channel(3, true) : 1.0f);
    case 6:
    case 8:
      return Color(channel(0, false), channel(1, false), channel(2, false), hex.size() == 8 ? channel(3, false) : 1.0f);
    default:
      return std::nullopt;
  }
}

std::vector<RichTextElement> RichTextParser::Parse(std::string_view text, bool richText, const SpriteSet* sprites) {
  if (!richText) {
    std::vector<RichTextElement> out;
    std::size_t i = 0;
    while (i < text.size()) {
      RichTextElement e;
      e.sourceIndex = static_cast<int>(i);
      e.codepoint = decodeUtf8(text, i);
      out.push_back(e);
    }
    return out;
  }
  return Parser(text, sprites).Run();
}

}  // namespace engine
