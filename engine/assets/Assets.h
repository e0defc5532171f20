#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetLoadResult.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace engine {

class AssetCatalogue;

// Assets by address over the content catalogue (see AssetCatalogue for its format). Every load
// completes on a later frame on the main thread. A key the catalogue does not know never
// throws: the load logs an error naming the key and completes with a failed status (or a null
// instance). Loads made before Initialize() start it themselves and wait for it. The catalogue
// and the loaded assets belong to the running engine and go with it.
class Assets {
 public:
  // Reads the catalogue in the background. A missing or damaged catalogue is logged and leaves
  // no addresses; the task still completes.
  static Task<void> Initialize();
  static bool IsInitialized();
  // The catalogue in use (empty before Initialize). Needs a running engine.
  static const AssetCatalogue& Catalogue();

  // Loads the template at the address and instantiates it: its creation callbacks have run
  // when the task completes. Null (with an error naming the address) when it cannot.
  static Task<Ref<GameObject>> InstantiateAsync(std::string key, GameObject* parent = nullptr);

  // A sprite, a sprite out of an atlas ("Sheet[Sprite]"), a data asset or any registered kind.
  // Data assets load as their registered type and are checked against T.
  template <class T>
  static Task<AssetLoadResult<T>> LoadAssetAsync(std::string key);

  // Every asset with the label, in catalogue order, each handed to onEach as it arrives. Assets
  // of another type are skipped; a label no asset carries logs an error and gives none.
  template <class T>
  static Task<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(std::string label,
                                                               std::function<void(const std::shared_ptr<T>&)> onEach = {});

  struct State;

 private:
  static State& state();
  static Task<void> readCatalogue();
  template <class T>
  static std::type_index requestedType() {
    if constexpr (std::is_base_of_v<DataAsset, T>) {
      return std::type_index(typeid(DataAsset));
    } else {
      return std::type_index(typeid(T));
    }
  }
  template <class T>
  static AssetLoadResult<T> typed(AssetLoadResult<void> erased, const std::string& key);
  static Task<AssetLoadResult<void>> loadErased(std::string key, std::type_index type);
  static Task<std::vector<std::string>> addressesWithLabel(std::string label, std::type_index type);
  static void logTypeMismatch(const std::string& key, const std::string& actual);
};

template <class T>
AssetLoadResult<T> Assets::typed(AssetLoadResult<void> erased, const std::string& key) {
  AssetLoadResult<T> result;
  result.status = erased.status == AssetLoadResult<void>::Status::Succeeded ? AssetLoadResult<T>::Status::Succeeded
                                                                            : AssetLoadResult<T>::Status::Failed;
  result.description = std::move(erased.description);
  if (!erased.asset) return result;
  if constexpr (std::is_base_of_v<DataAsset, T>) {
    auto data = std::static_pointer_cast<DataAsset>(erased.asset);
    result.asset = std::dynamic_pointer_cast<T>(data);
    if (!result.asset) {
      result.status = AssetLoadResult<T>::Status::Failed;
      result.description = "asset '" + key + "' is a " + data->TypeName() + ", not the type asked for";
      logTypeMismatch(key, data->TypeName());
    }
  } else {
    result.asset = std::static_pointer_cast<T>(erased.asset);
  }
  return result;
}

template <class T>
Task<AssetLoadResult<T>> Assets::LoadAssetAsync(std::string key) {
  AssetLoadResult<void> erased = co_await loadErased(key, requestedType<T>());
  co_return typed<T>(std::move(erased), key);
}

template <class T>
Task<std::vector<std::shared_ptr<T>>> Assets::LoadAssetsAsync(std::string label,
                                                              std::function<void(const std::shared_ptr<T>&)> onEach) {
  std::vector<std::shared_ptr<T>> loaded;
  std::vector<std::string> addresses = co_await addressesWithLabel(label, requestedType<T>());
  for (const auto& address : addresses) {
    AssetLoadResult<void> erased = co_await loadErased(address, requestedType<T>());
    if (!erased.asset) continue;
    std::shared_ptr<T> asset;
    if constexpr (std::is_base_of_v<DataAsset, T>) {
      asset = std::dynamic_pointer_cast<T>(std::static_pointer_cast<DataAsset>(erased.asset));
    } else {
      asset = std::static_pointer_cast<T>(erased.asset);
    }
    // A labelled data asset of another type is not an error: labels may group several types.
    if (!asset) continue;
    loaded.push_back(asset);
    if (onEach) onEach(asset);
  }
  co_return loaded;
}

}  // namespace engine
