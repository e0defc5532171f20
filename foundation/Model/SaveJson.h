#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class OrderedIdSet;

// The JSON form of the save and settings documents.
//
// Writing builds the compact text by hand: keys come out in the order the records declare them
// and 32-bit floats as their shortest round-trip text (1 is "1.0", 12.3456f is "12.3456").
//
// Reading is tolerant: a key that is absent keeps the field's constructed value, unknown keys are
// ignored, and a value of the wrong type keeps the field's value with a warning that names the
// field. The warnings take a "where" prefix that is put in front of the key, e.g.
// "Save data: LEVEL_RECORDS[3]." + "ROBOT_IDS".
class SaveJson {
 public:
  // A fraction or exponent number holds the float32 nearest its text whenever the text is in
  // float32 range (parsed straight to float32, not through a double, which would round twice
  // and miss a few values), so every written float reads back bit for bit.
  using Value = nlohmann::json;

  // --- writing ---
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view name);
  void Int(std::int64_t value);
  // A float that is not finite has no JSON form; it is written as null (and read back as the
  // field's default) with a warning, so the rest of the document stays readable.
  void Float(float value);
  void Bool(bool value);
  void Text(std::string_view value);
  void Null();
  // The set's members by name, in insertion order; a value the table has no name for is written
  // as its integer.
  void IdSet(const OrderedIdSet& set, std::span<const std::string_view> names);
  const std::string& Result() const { return text; }

  // Shortest text that reads back to the same float32, with ".0" when it has no point or exponent.
  static std::string FloatText(float value);
  // Shortest round-trip text without the ".0" (the records' display texts).
  static std::string PlainFloatText(float value);

  // --- reading ---
  // Deeper nesting than any record of ours needs is refused while parsing: nothing afterwards
  // (a warning, a copy, a destructor) then has to walk a value deep enough to exhaust the stack.
  static constexpr int k_MaxDepth = 64;
  // Far above any real document (a full save is a few KB); a larger one is refused as damaged
  // rather than kept in memory and written back on every save.
  static constexpr std::size_t k_MaxDocumentBytes = 1024 * 1024;

  // While one is alive on the calling thread, every reading warning names the document and is
  // counted, so the store can tell a document read as written from one the reader repaired.
  class ReadingScope {
   public:
    explicit ReadingScope(std::string document);
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
    ~ReadingScope();
    // Values the reader dropped or replaced since the scope began.
    int Repairs() const { return repairs; }

   private:
    friend class SaveJson;
    std::string document;
    int repairs = 0;
    ReadingScope* outer;
  };

  // The top-level object of a document. Empty text (or only blanks) and a bare null mean "no
  // document": none, and *error is left empty. Text that is not one JSON object is a failure:
  // none, and the reason goes to *error when given, else to the log as an error naming the
  // document. A UTF-8 byte-order mark is skipped. Text longer than k_MaxDocumentBytes or nested
  // deeper than k_MaxDepth is a failure too.
  static std::optional<Value> ParseDocument(std::string_view text, std::string_view documentName, std::string* error);

  static void ReadInt(const Value& object, std::string_view key, int& field, std::string_view where);
  static void ReadFloat(const Value& object, std::string_view key, float& field, std::string_view where);
  static void ReadBool(const Value& object, std::string_view key, bool& field, std::string_view where);
  static void ReadText(const Value& object, std::string_view key, std::optional<std::string>& field, std::string_view where);
  // Adds the array's members, given as names or integers; unknown values and repeats are dropped
  // with a warning. `path` names the array, e.g. "Save data: UNLOCKED_SKINS".
  static void ReadIdSet(const Value& array, std::span<const std::string_view> names, OrderedIdSet& set, const std::string& path);

  // The value of the key, or nullptr when the object lacks it.
  static const Value* Find(const Value& object, std::string_view key);
  // A JSON integer that fits 32 bits.
  static std::optional<int> AsInt(const Value& value);
  // "<path> expects <expected>, found <value>; <outcome>", the value shown by its first 40
  // characters (arrays and objects are only walked that far).
  static void WarnWrongType(std::string_view path, std::string_view expected, const Value& found,
                            std::string_view outcome = "value kept");
  // "<path> <problem>", e.g. "Save data: LEVEL_RECORDS is null; read as no records", after
  // "<document>: " inside a ReadingScope.
  static void Warn(std::string_view path, std::string_view problem);
  // At most `limit` characters of the value's compact JSON text, then "..." when it goes on.
  static std::string Preview(const Value& value, std::size_t limit = 40);

 private:
  class FloatTokenReader;
  static bool appendPreview(const Value& value, std::string& out, std::size_t limit);

  void beforeValue();
  void appendString(std::string_view value);

  std::string text;
  std::vector<bool> hasItem;  // per open object or array: an item was already written
  bool afterKey = false;
  std::string lastKey;
};
