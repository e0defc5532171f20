/*
 * Turns the boards into JSON text and back. Reading is all or nothing: FromJson walks the members,
 * readRow checks each row and readUnsigned its numbers, and the first failure discards what was
 * read so far. The inner helpers give only the bare reason, and each caller puts its own context
 * in front of it. An ordered JSON type is used so that members and row values are written in the
 * order in which they are added.
 */
#include "services/LeaderboardSystem/LeaderboardsDocument.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace Velmora {
namespace {

using Json = nlohmann::ordered_json;

// Leaves value untouched on failure. A fraction such as 1.0 is refused too, because the parser
// stores it as a floating-point number.
bool readUnsigned(const Json& row, const char* name, std::uint32_t& value, std::string& error) {
  const auto it = row.find(name);
  // The range is tested in 64 bits, before narrowing: 4294967296 fails the unsigned test instead
  // of wrapping to 0, and -1 is held as signed and fails the test below zero.
  if (it == row.end() || !it->is_number_integer() ||
      (it->is_number_unsigned() ? it->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()
                                : it->get<std::int64_t>() < 0 ||
                                      it->get<std::int64_t>() > std::numeric_limits<std::uint32_t>::max())) {
    error = std::string("\"") + name + "\" is not a whole number from 0 to 4294967295";
    return false;
  }
  value = static_cast<std::uint32_t>(it->get<std::uint64_t>());
  return true;
}

// May leave the entry partly filled when it returns false, so the caller must drop it then.
bool readRow(const Json& row, LeaderboardEntryData& entry, std::string& error) {
  if (!row.is_object()) {
    error = "a row is not an object";
    return false;
  }
  const auto name = row.find("Username");
  // The member has to be there even when there is no name: null is accepted and leaves Username
  // absent, while a missing member is an error.
  if (name == row.end() || !(name->is_string() || name->is_null())) {
    error = "\"Username\" is neither text nor null";
    return false;
  }
  if (name->is_string()) entry.Username = name->get<std::string>();
  if (!readUnsigned(row, "GlobalRank", entry.GlobalRank, error)) return false;
  if (!readUnsigned(row, "Score", entry.Score, error)) return false;
  const auto current = row.find("IsCurrentUser");
  if (current == row.end() || !current->is_boolean()) {
    error = "\"IsCurrentUser\" is not true or false";
    return false;
  }
  entry.IsCurrentUser = current->get<bool>();
  return true;
}

}  // namespace

// A linear search. The pointer refers into boards and no longer holds once that list is changed.
const std::vector<LeaderboardEntryData>* LeaderboardsDocument::Find(std::string_view key) const {
  for (const Board& board : boards) {
    if (board.first == key) return &board.second;
  }
  return nullptr;
}

std::string LeaderboardsDocument::ToJson() const {
  Json document = Json::object();
  for (const auto& [key, rows] : boards) {
    Json list = Json::array();
    for (const LeaderboardEntryData& row : rows) {
      Json entry = Json::object();
      entry["Username"] = row.Username ? Json(*row.Username) : Json(nullptr);
      entry["GlobalRank"] = row.GlobalRank;
      entry["Score"] = row.Score;
      entry["IsCurrentUser"] = row.IsCurrentUser;
      list.push_back(std::move(entry));
    }
    // Assigning by key means that a key occurring twice in boards is written once, with the later
    // rows.
    document[key] = std::move(list);
  }
  // Names are the player's own text: anything not UTF-8 is replaced rather than failing the write.
  return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<LeaderboardsDocument> LeaderboardsDocument::FromJson(std::string_view text, std::string* error) {
  // Blank text counts as no document, not as a broken one, so error is left unset.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
  std::string reason;
  // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
  // next.
  Json document = Json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) {
    reason = "the text is not JSON";
  } else if (document.is_null()) {
    return std::nullopt;
  } else if (!document.is_object()) {
    reason = "the document is not an object of boards";
  }
  LeaderboardsDocument read;
  if (reason.empty()) {
    for (const auto& [key, rows] : document.items()) {
      if (!rows.is_array()) {
        reason = "board " + key + " is not a list of rows";
        break;
      }
      Board board{key, {}};
      for (const Json& row : rows) {
        LeaderboardEntryData entry;
        if (!readRow(row, entry, reason)) {
          // The finished message reads, for example, Leaderboards document: board 01-02: "Score"
          // is not a whole number from 0 to 4294967295.
          reason = "board " + key + ": " + reason;
          break;
        }
        board.second.push_back(std::move(entry));
      }
      // The break above leaves only the row loop; this one stops the boards as well, before the
      // incomplete board is added.
      if (!reason.empty()) break;
      read.boards.push_back(std::move(board));
    }
  }
  if (!reason.empty()) {
    if (error) *error = "Leaderboards document: " + reason;
    return std::nullopt;
  }
  return read;
}

}  // namespace Velmora
