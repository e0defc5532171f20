#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/assets/AssetRequest.h"

namespace engine {

// Loaders by asset kind (the catalogue's "type"), so other layers can add their own kinds
// without this one knowing their types. A loader runs on the main thread; it returns null
// (after logging why) when the content cannot be read.
class AssetLoaderRegistry {
 public:
  using Loader = std::function<std::shared_ptr<void>(const AssetRequest&)>;
  struct Kind {
    std::type_index type;
    Loader load;
  };

  // Registering a kind again replaces its loader.
  template <class T>
  static void Register(std::string kind, std::function<std::shared_ptr<T>(const AssetRequest&)> loader) {
    add(std::move(kind), Kind{std::type_index(typeid(T)), [loader = std::move(loader)](const AssetRequest& r) {
                                return std::static_pointer_cast<void>(loader(r));
                              }});
  }
  static void Unregister(std::string_view kind);
  static const Kind* Find(std::string_view kind);

 private:
  static void add(std::string kind, Kind entry);
};

}  // namespace engine
