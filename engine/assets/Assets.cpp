/*
 * Loads assets by address and shares them while someone holds them. A load first makes sure the
 * catalogue has been read, waits a frame, finds the row and its loader, checks the type, and then
 * takes the asset from the cache or runs the loader. Catalogue and cache live in a state object
 * owned by the current engine, so public calls check for an engine before touching it. Failures
 * are logged and returned as results or empty references.
 */
#include "engine/assets/Assets.h"

#include <map>
#include <optional>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetKey.h"
#include "engine/assets/AssetLoaderRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"

namespace engine {

// Kept by the engine, so every engine (every test) starts with no catalogue and no cache.
struct Assets::State : EngineSystem {
  AssetCatalogue catalogue;
  bool initialized = false;
  // Holds the latest catalogue read, finished or not, so that callers arriving during it can wait
  // on the same one.
  std::optional<Task<void>> initializing;
  // Loaded assets stay shared while anyone holds them, so a second load gives the same one.
  std::map<std::string, std::weak_ptr<void>> cache;
};

// Creates the state on first use; callers make sure beforehand that an engine is current.
Assets::State& Assets::state() {
  Engine& engine = Engine::Current();
  if (auto* s = engine.GetSystem<State>()) return *s;
  return engine.AddSystem(std::make_unique<State>());
}

namespace {

// True means the request was refused and the error already logged, so a loader just returns null.
bool refuseSubAsset(const AssetRequest& request) {
  if (request.subName.empty()) return false;
  Log::Error("Asset '" + request.key + "' names a part of a " + request.entry.type + ", which has none");
  return true;
}

std::shared_ptr<void> loadTemplate(const AssetRequest& request) {
  if (refuseSubAsset(request)) return nullptr;
  Template t = Template::Load(request.entry.path);
  if (!t.valid()) return nullptr;
  return std::make_shared<Template>(std::move(t));
}

std::shared_ptr<void> loadDataAsset(const AssetRequest& request) {
  if (refuseSubAsset(request)) return nullptr;
  auto text = Files::ReadText(request.fullPath);
  if (!text) {
    Log::Error("Data asset file not found: " + request.entry.path);
    return nullptr;
  }
  return DataAsset::FromJson(*text, request.entry.path);
}

// The two kinds this layer knows itself; the others register from their own layers.
const bool k_builtInKinds [[maybe_unused]] = [] {
  // Registration happens during static initialisation, before any load. The cast back from void is
  // right because loadTemplate makes exactly a Template.
  AssetLoaderRegistry::Register<Template>("Template", [](const AssetRequest& r) {
    return std::static_pointer_cast<Template>(loadTemplate(r));
  });
  AssetLoaderRegistry::Register<DataAsset>("DataAsset", [](const AssetRequest& r) {
    return std::static_pointer_cast<DataAsset>(loadDataAsset(r));
  });
  return true;
}();

}  // namespace

Task<void> Assets::readCatalogue() {
  // The path is worked out here and copied into the lambda, so the background thread only reads
  // the file.
  std::string path = Paths::ContentFile(AssetCatalogue::k_DefaultPath);
  // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
  auto read = [path] { return Files::ReadText(path); };
  Task<std::optional<std::string>> reading = TaskScheduler::Get().RunInBackground(read);
  std::optional<std::string> text = co_await reading;
  // Looked up after the wait, so no reference to the state is held while this coroutine is
  // suspended.
  auto& s = state();
  if (!text) {
    Log::Error("Asset catalogue not found: " + std::string(AssetCatalogue::k_DefaultPath) + "; no addresses are known");
    // A missing file still counts as initialised: later loads fail with an unknown address instead
    // of trying the file again.
    s.catalogue = AssetCatalogue();
  } else {
    s.catalogue = AssetCatalogue::Parse(*text, AssetCatalogue::k_DefaultPath);
  }
  // Cached assets may come from rows that have changed. Clearing makes the next load run its
  // loader, while assets already handed out stay alive through their holders.
  s.cache.clear();
  s.initialized = true;
}

namespace {

Task<void> ensureInitialized() {
  if (!Assets::IsInitialized()) co_await Assets::Initialize();
}

AssetLoadResult<void> failure(std::string description) {
  Log::Error(description);
  AssetLoadResult<void> r;
  r.status = AssetLoadResult<void>::Status::Failed;
  r.description = std::move(description);
  return r;
}

}  // namespace

Task<void> Assets::Initialize() {
  if (!Engine::HasCurrent()) {
    Log::Error("Assets cannot be initialised: no engine is running");
    return Task<void>::Completed();
  }
  auto& s = state();
  // Calls made during a read share it. Once it is done, another call reads the catalogue anew.
  if (s.initializing && !s.initializing->IsDone()) return *s.initializing;
  s.initializing = readCatalogue();
  return *s.initializing;
}

// The engine test comes first because state() needs a current engine.
bool Assets::IsInitialized() { return Engine::HasCurrent() && state().initialized; }

const AssetCatalogue& Assets::Catalogue() {
  // Static, so the returned reference stays valid when there is no engine.
  static const AssetCatalogue k_None;
  return Engine::HasCurrent() ? state().catalogue : k_None;
}

void Assets::logTypeMismatch(const std::string& key, const std::string& actual) {
  Log::Error("Asset '" + key + "' is a " + actual + ", not the type asked for");
}

// Key and type are taken by value because the coroutine runs on after the caller's arguments may
// be gone.
Task<AssetLoadResult<void>> Assets::loadErased(std::string key, std::type_index type) {
  if (!Engine::HasCurrent()) co_return failure("Asset '" + key + "' cannot be loaded: no engine is running");
  co_await ensureInitialized();
  // Loads always finish on a later frame, as they would from a bundle on a device.
  co_await NextFrameAsync{};
  // From here on nothing suspends, and that must stay so: the entry pointer leads into the
  // catalogue, which a new Initialize could replace during a wait.
  auto& s = state();
  AssetKey parsed = AssetKey::Parse(key);
  // The whole key is tried first. "AchievementIcons[bolt_1]" is split into the address
  // "AchievementIcons" and the part "bolt_1" only if no row has the full text as its address.
  const AssetEntry* entry = s.catalogue.Find(key);
  if (entry) {
    parsed = AssetKey{key, {}};  // an address may itself end in "[...]"
  } else {
    entry = s.catalogue.Find(parsed.address);
  }
  if (!entry) co_return failure("No asset with the address '" + key + "'");
  const AssetLoaderRegistry::Kind* kind = AssetLoaderRegistry::Find(entry->type);
  if (!kind) co_return failure("Asset '" + key + "' has the type '" + entry->type + "', which no loader handles");
  // The asset travels as a void pointer, so this comparison is what stops it from being taken for
  // another type.
  if (kind->type != type) co_return failure("Asset '" + key + "' is a " + entry->type + ", not the type asked for");

  // Uses the full key, so two sprites of one atlas get separate entries, such as
  // "SpriteAtlas|AchievementIcons[bolt_1]".
  const std::string cacheKey = entry->type + "|" + key;
  if (auto it = s.cache.find(cacheKey); it != s.cache.end()) {
    // An empty lock means the last holder has let go; the asset is then loaded again and its entry
    // overwritten.
    if (auto cached = it->second.lock()) {
      AssetLoadResult<void> r;
      r.status = AssetLoadResult<void>::Status::Succeeded;
      r.asset = std::move(cached);
      co_return r;
    }
  }
  AssetRequest request{*entry, key, parsed.subName, Paths::ContentFile(entry->path)};
  std::shared_ptr<void> asset;
  // A loader that throws a standard exception ends as a failed result, like one that returns null.
  try {
    asset = kind->load(request);
  } catch (const std::exception& e) {
    co_return failure("Asset '" + key + "' could not be loaded: " + e.what());
  }
  if (!asset) co_return failure("Asset '" + key + "' could not be loaded from " + entry->path);
  // The cache keeps only a weak pointer; the result returned below is what keeps the asset alive.
  s.cache[cacheKey] = asset;
  AssetLoadResult<void> r;
  r.status = AssetLoadResult<void>::Status::Succeeded;
  r.asset = std::move(asset);
  co_return r;
}

Task<std::vector<std::string>> Assets::addressesWithLabel(std::string label, std::type_index type) {
  if (!Engine::HasCurrent()) {
    Log::Error("Assets labelled '" + label + "' cannot be loaded: no engine is running");
    co_return std::vector<std::string>();
  }
  co_await ensureInitialized();
  std::vector<std::string> addresses;
  for (const AssetEntry* e : state().catalogue.WithLabel(label)) {
    const AssetLoaderRegistry::Kind* kind = AssetLoaderRegistry::Find(e->type);
    // Rows of another type, or of a kind with no loader, are left out without a message.
    if (kind && kind->type == type) addresses.push_back(e->address);
  }
  // Asks about the label alone, so a label found only on other types gives an empty list and no
  // error.
  if (state().catalogue.WithLabel(label).empty()) Log::Error("No asset carries the label '" + label + "'");
  co_return addresses;
}

Task<Ref<GameObject>> Assets::InstantiateAsync(std::string key, GameObject* parent) {
  // The parent may go while the template loads; hold it weakly.
  Ref<GameObject> parentRef(parent);
  // An empty reference alone cannot tell a lost parent from none given; without this flag, the
  // instance of a lost parent would be created with no parent.
  const bool hadParent = parent != nullptr;
  AssetLoadResult<Template> loaded = co_await LoadAssetAsync<Template>(key);
  if (!loaded.Succeeded()) co_return Ref<GameObject>();
  if (hadParent && !parentRef) {
    Log::Error("Template '" + key + "' was not instantiated: its parent was destroyed while it loaded");
    co_return Ref<GameObject>();
  }
  // World copies from the loaded template, which the local result keeps alive during the call.
  GameObject* instance = World::Instantiate(*loaded.asset, parentRef.get());
  if (!instance) Log::Error("Template '" + key + "' could not be instantiated");
  co_return Ref<GameObject>(instance);
}

}  // namespace engine
