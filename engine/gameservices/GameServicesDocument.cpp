/*
 * Turns a GameServicesAccount into indented JSON and back. Writing builds an ordered tree section
 * by section and dumps it once at the end. Reading bounds the size, then the nesting, and only
 * then walks the parsed tree, filling a fresh account. The small helpers check the kind of a value
 * and throw with its path, such as "achievements[2].completed is not true or false". Read catches
 * what they throw, so its caller gets a whole account or none, with a reason.
 */
#include "engine/gameservices/GameServicesDocument.h"

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* k_HexDigits = "0123456789abcdef";

// Lets the library decide: dump() in its default strict mode throws type_error on a string that
// isn't valid UTF-8. Empty data passes, so an empty saved game is written as an empty text.
bool isUtf8(const std::vector<std::uint8_t>& bytes) {
  try {
    (void)Json(std::string(bytes.begin(), bytes.end())).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

// Two lowercase digits per byte, high half first: 0xAF becomes "af". fromHex reverses it.
std::string toHex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    text.push_back(k_HexDigits[b >> 4]);
    text.push_back(k_HexDigits[b & 0xF]);
  }
  return text;
}

// Accepts both letter cases although toHex writes lowercase only; -1 marks a character that is no
// hex digit.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Thrown for a member of the wrong kind; the message names it.
[[noreturn]] void wrong(const std::string& path, const char* expected) {
  throw std::runtime_error(path + " is not " + expected);
}

// The reference points into the parsed tree, so it holds only while the root lives.
const Json& member(const Json& object, const char* key, const std::string& path) {
  auto it = object.find(key);
  if (it == object.end()) throw std::runtime_error(path + " has no \"" + key + "\"");
  return *it;
}

std::string text(const Json& value, const std::string& path) {
  if (!value.is_string()) wrong(path, "a text");
  return value.get<std::string>();
}

// A number written with a fraction is refused, even 3.0, because the parser stores it as floating
// point.
std::int64_t integer(const Json& value, const std::string& path) {
  if (!value.is_number_integer()) wrong(path, "a whole number");
  return value.get<std::int64_t>();
}

const Json& object(const Json& value, const std::string& path) {
  if (!value.is_object()) wrong(path, "an object");
  return value;
}

const Json& array(const Json& value, const std::string& path) {
  if (!value.is_array()) wrong(path, "an array");
  return value;
}

// Undoes toHex: "4f" gives 4 * 16 + 15 = 79. The even length is checked first, because the loop
// reads hex[i + 1] without a bound of its own. An empty text gives no bytes.
std::vector<std::uint8_t> fromHex(const std::string& hex, const std::string& path) {
  if (hex.size() % 2 != 0) wrong(path, "an even number of hex digits");
  std::vector<std::uint8_t> bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexValue(hex[i]);
    const int low = hexValue(hex[i + 1]);
    if (high < 0 || low < 0) wrong(path, "hex digits");
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

// Stops at the first wrong member by throwing, which drops the half-filled local account. Members
// that aren't asked for are ignored.
GameServicesAccount readAccount(const Json& root) {
  GameServicesAccount account;
  object(root, "the document");
  const Json& remembers = member(root, "remembersSignIn", "the document");
  if (!remembers.is_boolean()) wrong("remembersSignIn", "true or false");
  account.remembersSignIn = remembers.get<bool>();

  for (const auto& [id, name] : object(member(root, "profiles", "the document"), "profiles").items()) {
    account.profiles[id] = text(name, "profiles." + id);
  }
  const Json& achievements = array(member(root, "achievements", "the document"), "achievements");
  for (std::size_t i = 0; i < achievements.size(); ++i) {
    const std::string path = "achievements[" + std::to_string(i) + "]";
    const Json& entry = object(achievements[i], path);
    const Json& completed = member(entry, "completed", path);
    if (!completed.is_boolean()) wrong(path + ".completed", "true or false");
    account.achievements.push_back(ServiceAchievement{text(member(entry, "id", path), path + ".id"), completed.get<bool>()});
  }
  for (const auto& [board, rows] : object(member(root, "leaderboards", "the document"), "leaderboards").items()) {
    const std::string path = "leaderboards." + board;
    // Taken before the row loop, so a board without rows still exists after reading. Rows keep the
    // order of the document; nothing sorts them here.
    std::vector<GameServicesAccount::BoardRow>& kept = account.boards[board];
    for (std::size_t i = 0; i < array(rows, path).size(); ++i) {
      const std::string rowPath = path + "[" + std::to_string(i) + "]";
      const Json& row = object(rows[i], rowPath);
      kept.push_back(GameServicesAccount::BoardRow{text(member(row, "userId", rowPath), rowPath + ".userId"),
                                                   integer(member(row, "value", rowPath), rowPath + ".value")});
    }
  }
  for (const auto& [name, game] : object(member(root, "savedGames", "the document"), "savedGames").items()) {
    const std::string path = "savedGames." + name;
    object(game, path);
    GameServicesAccount::SavedGame& stored = account.savedGames[name];
    // The name is stored once in the document, as the key, and copied back into the metadata here.
    stored.metadata.fileName = name;
    stored.metadata.description = text(member(game, "description", path), path + ".description");
    stored.metadata.totalTimePlayed =
        std::chrono::seconds(integer(member(game, "totalTimePlayed", path), path + ".totalTimePlayed"));
    // "text" wins when both forms are present; "hex" is required only when "text" is absent.
    if (game.contains("text")) {
      const std::string data = text(game["text"], path + ".text");
      stored.data.assign(data.begin(), data.end());
    } else {
      stored.data = fromHex(text(member(game, "hex", path), path + ".hex"), path + ".hex");
    }
  }
  return account;
}

}  // namespace

std::string GameServicesDocument::Write(const GameServicesAccount& account) {
  Json root = Json::object();
  root["remembersSignIn"] = account.remembersSignIn;
  // An ordered object keeps its members in a vector, so adding another key to root can move the
  // earlier ones. Each section is therefore filled completely before the next root[...] line;
  // using this reference later would dangle.
  Json& profiles = root["profiles"] = Json::object();
  for (const auto& [id, name] : account.profiles) profiles[id] = name;
  Json& achievements = root["achievements"] = Json::array();
  for (const ServiceAchievement& a : account.achievements) {
    achievements.push_back(Json{{"id", a.id}, {"completed", a.completed}});
  }
  Json& boards = root["leaderboards"] = Json::object();
  for (const auto& [board, rows] : account.boards) {
    Json& kept = boards[board] = Json::array();
    for (const GameServicesAccount::BoardRow& row : rows) kept.push_back(Json{{"userId", row.userId}, {"value", row.value}});
  }
  Json& games = root["savedGames"] = Json::object();
  for (const auto& [name, game] : account.savedGames) {
    Json entry{{"description", game.metadata.description},
               {"totalTimePlayed", static_cast<std::int64_t>(game.metadata.totalTimePlayed.count())}};
    // The choice is made per saved game, since dump() below would throw on bytes that aren't
    // UTF-8.
    if (isUtf8(game.data)) {
      entry["text"] = std::string(game.data.begin(), game.data.end());
    } else {
      entry["hex"] = toHex(game.data);
    }
    games[name] = std::move(entry);
  }
  return root.dump(2);
}

std::optional<GameServicesAccount> GameServicesDocument::Read(std::string_view textIn, std::string* error) {
  // Callers that don't want the reason may pass a null error.
  auto fail = [error](std::string reason) -> std::optional<GameServicesAccount> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  // Checked before parsing, so an oversized text costs no parsing work. Exactly k_MaxBytes is
  // still accepted.
  if (textIn.size() > k_MaxBytes) {
    return fail("it is larger than " + std::to_string(k_MaxBytes / (1024 * 1024)) + " MiB");
  }
  try {
    // Refused while parsing, so nothing later walks a value deep enough to exhaust the stack.
    const Json root = Json::parse(textIn, [](int depth, Json::parse_event_t, Json&) {
      // Throwing from the callback abandons the parse at once; returning true keeps the value just
      // seen.
      if (depth > k_MaxDepth) throw std::runtime_error("it is nested deeper than " + std::to_string(k_MaxDepth));
      return true;
    });
    return readAccount(root);
  } catch (const Json::exception& e) {
    return fail(e.what());
  } catch (const std::exception& e) {
    // Takes the runtime_errors of the depth check and of the reading helpers, whose messages
    // already name the path.
    return fail(e.what());
  }
}

}  // namespace engine
