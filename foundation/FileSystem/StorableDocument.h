#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora {

// A record a document store can keep: written as JSON text and read back from it. FromJson
// gives none for text that holds no document and, for text that cannot be parsed, none with
// the reason in *error.
template <class T>
concept StorableDocument = requires(const T& value, std::string_view text, std::string* error) {
  { value.ToJson() } -> std::convertible_to<std::string>;
  { T::FromJson(text, error) } -> std::same_as<std::optional<T>>;
};

}  // namespace Velmora
