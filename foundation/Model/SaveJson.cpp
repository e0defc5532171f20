#include "foundation/Model/SaveJson.h"

#include <charconv>
#include <cstddef>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "foundation/Model/OrderedIdSet.h"
#include "foundation/Model/SaveIdNames.h"

// Builds the document like the library's own reader, except that a number with a fraction or an
// exponent is read from its text straight to float32 when it fits.
class SaveJson::FloatTokenReader {
 public:
  explicit FloatTokenReader(Value& result) : dom(result) {}

  bool null() { return dom.null(); }
  bool boolean(bool value) { return dom.boolean(value); }
  bool number_integer(Value::number_integer_t value) { return dom.number_integer(value); }
  bool number_unsigned(Value::number_unsigned_t value) { return dom.number_unsigned(value); }
  bool number_float(Value::number_float_t value, const Value::string_t& token) {
    float exact = 0.0f;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), exact);
    if (ec == std::errc() && end == token.data() + token.size() && std::isfinite(exact)) value = exact;
    return dom.number_float(value, token);
  }
  bool string(Value::string_t& value) { return dom.string(value); }
  bool binary(Value::binary_t& value) { return dom.binary(value); }
  bool start_object(std::size_t count) { return enter() && dom.start_object(count); }
  bool key(Value::string_t& value) { return dom.key(value); }
  bool end_object() {
    --depth;
    return dom.end_object();
  }
  bool start_array(std::size_t count) { return enter() && dom.start_array(count); }
  bool end_array() {
    --depth;
    return dom.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return dom.parse_error(position, token, error);
  }

  bool TooDeep() const { return tooDeep; }

 private:
  // False stops the parse.
  bool enter() {
    if (++depth <= k_MaxDepth) return true;
    tooDeep = true;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Value> dom;
  int depth = 0;
  bool tooDeep = false;
};

namespace {
thread_local SaveJson::ReadingScope* t_reading = nullptr;
}  // namespace

SaveJson::ReadingScope::ReadingScope(std::string documentName) : document(std::move(documentName)), outer(t_reading) {
  t_reading = this;
}

SaveJson::ReadingScope::~ReadingScope() { t_reading = outer; }

void SaveJson::beforeValue() {
  if (afterKey) {
    afterKey = false;
    return;
  }
  if (!hasItem.empty()) {
    if (hasItem.back()) text += ',';
    hasItem.back() = true;
  }
}

void SaveJson::appendString(std::string_view value) {
  // The library's own escaping; invalid UTF-8 becomes U+FFFD rather than a broken document.
  text += Value(std::string(value)).dump(-1, ' ', false, Value::error_handler_t::replace);
}

void SaveJson::BeginObject() {
  beforeValue();
  text += '{';
  hasItem.push_back(false);
}

void SaveJson::EndObject() {
  text += '}';
  hasItem.pop_back();
}

void SaveJson::BeginArray() {
  beforeValue();
  text += '[';
  hasItem.push_back(false);
}

void SaveJson::EndArray() {
  text += ']';
  hasItem.pop_back();
}

void SaveJson::Key(std::string_view name) {
  if (!hasItem.empty()) {
    if (hasItem.back()) text += ',';
    hasItem.back() = true;
  }
  appendString(name);
  text += ':';
  afterKey = true;
  lastKey = name;
}

void SaveJson::Int(std::int64_t value) {
  beforeValue();
  text += std::to_string(value);
}

void SaveJson::Float(float value) {
  if (!std::isfinite(value)) {
    engine::Log::Warning("Writing " + lastKey + ": " + PlainFloatText(value) + " has no JSON form; written as null");
    Null();
    return;
  }
  beforeValue();
  text += FloatText(value);
}

void SaveJson::Bool(bool value) {
  beforeValue();
  text += value ? "true" : "false";
}

void SaveJson::Text(std::string_view value) {
  beforeValue();
  appendString(value);
}

void SaveJson::Null() {
  beforeValue();
  text += "null";
}

void SaveJson::IdSet(const OrderedIdSet& set, std::span<const std::string_view> names) {
  BeginArray();
  for (int id : set) {
    std::string_view name = SaveIdNames::NameOf(names, id);
    if (name.empty()) {
      Int(id);
    } else {
      Text(name);
    }
  }
  EndArray();
}

std::string SaveJson::PlainFloatText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string SaveJson::FloatText(float value) {
  std::string out = PlainFloatText(value);
  if (std::isfinite(value) && out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

std::optional<SaveJson::Value> SaveJson::ParseDocument(std::string_view text, std::string_view documentName,
                                                       std::string* error) {
  if (error) error->clear();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (text.size() > k_MaxDocumentBytes) {
    if (error) {
      *error = "the document is " + std::to_string(text.size()) + " bytes long, more than the " +
               std::to_string(k_MaxDocumentBytes) + " a document may hold";
    } else {
      engine::Log::Error(std::string(documentName) + " could not be read: it is " + std::to_string(text.size()) +
                         " bytes long, more than the " + std::to_string(k_MaxDocumentBytes) + " a document may hold");
    }
    return std::nullopt;
  }
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;

  auto fail = [&](const std::string& reason) -> std::optional<Value> {
    if (error) {
      *error = reason;
    } else {
      engine::Log::Error(std::string(documentName) + " could not be read: " + reason);
    }
    return std::nullopt;
  };

  Value document;
  try {
    FloatTokenReader reader(document);
    Value::sax_parse(text.begin(), text.end(), &reader);
    if (reader.TooDeep()) {
      return fail("arrays and objects are nested more than " + std::to_string(k_MaxDepth) + " deep");
    }
  } catch (const Value::exception& e) {
    return fail(e.what());
  }
  if (document.is_null()) return std::nullopt;
  if (!document.is_object()) return fail(std::string("expected a JSON object, found ") + document.type_name());
  return document;
}

const SaveJson::Value* SaveJson::Find(const Value& object, std::string_view key) {
  auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

std::optional<int> SaveJson::AsInt(const Value& value) {
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_integer()) {
    auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
  }
  return std::nullopt;
}

void SaveJson::Warn(std::string_view path, std::string_view problem) {
  std::string line;
  if (t_reading) {
    ++t_reading->repairs;
    line = t_reading->document + ": ";
  }
  engine::Log::Warning(line + std::string(path) + " " + std::string(problem));
}

// Each level adds at least one character, so the walk goes no deeper than the limit.
bool SaveJson::appendPreview(const Value& value, std::string& out, std::size_t limit) {
  if (out.size() > limit) return false;
  if (value.is_array() || value.is_object()) {
    out += value.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ',';
      first = false;
      if (value.is_object()) {
        out += Value(it.key()).dump(-1, ' ', false, Value::error_handler_t::replace);
        out += ':';
      }
      if (!appendPreview(*it, out, limit)) return false;
    }
    out += value.is_array() ? ']' : '}';
  } else {
    out += value.dump(-1, ' ', false, Value::error_handler_t::replace);
  }
  return out.size() <= limit;
}

std::string SaveJson::Preview(const Value& value, std::size_t limit) {
  std::string shown;
  if (!appendPreview(value, shown, limit) || shown.size() > limit) shown = shown.substr(0, limit) + "...";
  return shown;
}

void SaveJson::WarnWrongType(std::string_view path, std::string_view expected, const Value& found,
                             std::string_view outcome) {
  const std::string shown = Preview(found);
  Warn(path, "expects " + std::string(expected) + ", found " + shown + "; " + std::string(outcome));
}

void SaveJson::ReadInt(const Value& object, std::string_view key, int& field, std::string_view where) {
  const Value* value = Find(object, key);
  if (!value) return;
  if (auto v = AsInt(*value)) {
    field = *v;
    return;
  }
  WarnWrongType(std::string(where) + std::string(key), "a 32-bit integer", *value);
}

void SaveJson::ReadFloat(const Value& object, std::string_view key, float& field, std::string_view where) {
  const Value* value = Find(object, key);
  if (!value) return;
  if (value->is_number()) {
    const double v = value->get<double>();
    // Outside the float32 range the conversion itself would be undefined.
    if (std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())) {
      field = static_cast<float>(v);
      return;
    }
  }
  WarnWrongType(std::string(where) + std::string(key), "a finite 32-bit number", *value);
}

void SaveJson::ReadBool(const Value& object, std::string_view key, bool& field, std::string_view where) {
  const Value* value = Find(object, key);
  if (!value) return;
  if (value->is_boolean()) {
    field = value->get<bool>();
    return;
  }
  WarnWrongType(std::string(where) + std::string(key), "true or false", *value);
}

void SaveJson::ReadText(const Value& object, std::string_view key, std::optional<std::string>& field,
                        std::string_view where) {
  const Value* value = Find(object, key);
  if (!value) return;
  if (value->is_null()) {
    field.reset();
  } else if (value->is_string()) {
    field = value->get<std::string>();
  } else {
    WarnWrongType(std::string(where) + std::string(key), "text or null", *value);
  }
}

void SaveJson::ReadIdSet(const Value& array, std::span<const std::string_view> names, OrderedIdSet& set,
                         const std::string& path) {
  for (std::size_t i = 0; i < array.size(); ++i) {
    const Value& element = array[i];
    const std::string elementPath = path + "[" + std::to_string(i) + "]";
    std::optional<int> id;
    if (element.is_string()) {
      id = SaveIdNames::ValueOf(names, element.get<std::string>());
    } else if (auto number = AsInt(element)) {
      if (!SaveIdNames::NameOf(names, *number).empty()) id = number;
    }
    if (!id) {
      WarnWrongType(elementPath, "a known name or its number", element, "dropped");
      continue;
    }
    if (!set.Add(*id)) Warn(elementPath, "repeats " + std::string(SaveIdNames::NameOf(names, *id)) + "; dropped");
  }
}
