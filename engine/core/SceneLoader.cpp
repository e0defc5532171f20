/*
 * Turns JSON nodes into live objects and live objects back into nodes. Builder walks a node tree
 * depth first; a node that names a template is first merged over a copy of that template's root,
 * and the result is built like a plain node. Ids and references are gathered in a
 * SceneBuildContext made for the build, and batched resolves them once the tree exists and before
 * the store's batch ends. Clone goes both ways: it serializes the original to a node, then builds
 * that node with a second context.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/SceneBuildContext.h"
#include "engine/core/Template.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"

namespace engine {
namespace {

using nlohmann::json;

// Counts templates inside templates, not children inside children: buildInstance raises the depth,
// while buildPlain hands it to its children unchanged. A scene node starts at 0, so an instance at
// depth 15 is still built and one at 16 is refused, which ends a template that includes itself.
constexpr int k_MaxTemplateDepth = 16;
// The error text in buildPlain spells the range out as 0..31, so a change here needs one there
// too.
constexpr int k_LayerCount = 32;

// Keys of an object node that are not fields of a component.
const std::initializer_list<const char*> k_ObjectKeys = {"name", "id", "tag", "layer", "active", "position",
                                                          "rotation", "scale", "components", "children", "template", "set"};

// Follows a slash-separated path of child names and returns a pointer into the tree itself, so
// edits through it change the node. For "Arm/Hand" the first pass cuts "Arm" and moves start to 4,
// the second finds no slash and looks for "Hand". An empty path gives the node itself, and among
// children of the same name the first wins.
json* findChildNode(json& node, const std::string& path) {
  json* current = &node;
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    json* next = nullptr;
    if (current->contains("children") && (*current)["children"].is_array()) {
      for (auto& child : (*current)["children"]) {
        if (child.is_object() && child.value("name", std::string()) == name) {
          next = &child;
          break;
        }
      }
    }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return current;
}

class Builder {
 public:
  Builder(ObjectStore& store, SceneBuildContext& context) : store_(store), context_(context) {}

  // Returns null for a node that was skipped, after logging the reason. The scope is the one the
  // node's id is registered in, and where is the path shown in messages.
  GameObject* Build(const json& node, GameObject* parent, SceneBuildContext::Scope* scope, const std::string& where, int depth) {
    if (!node.is_object()) {
      context_.Error(where, "an object must be a JSON object; skipped");
      return nullptr;
    }
    if (node.contains("template")) return buildInstance(node, parent, scope, where, depth);
    return buildPlain(node, parent, scope, where, depth);
  }

 private:
  GameObject* buildInstance(const json& node, GameObject* parent, SceneBuildContext::Scope* scope, const std::string& where,
                            int depth) {
    if (depth >= k_MaxTemplateDepth) {
      context_.Error(where, "templates nest too deep (a template that contains itself?); skipped");
      return nullptr;
    }
    if (!node["template"].is_string()) {
      context_.Error(where + "/template", "expected a template path; skipped");
      return nullptr;
    }
    Template source = Template::Load(node["template"].get<std::string>());
    if (!source.valid()) {
      context_.Error(where + "/template", "template '" + node["template"].get<std::string>() + "' could not be loaded; skipped");
      return nullptr;
    }
    // A copy, so the overrides below leave the loaded template as it was for other instances.
    json merged = *source.root();
    // A key on the instance replaces the template's value whole: a position of [1, 0, 0] over [5,
    // 5, 0] gives [1, 0, 0], not a sum.
    for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale"}) {
      if (node.contains(key)) merged[key] = node[key];
    }
    merged.erase("id");
    // Applied before the node's own components and children are appended, so paths and types can
    // match only what the template itself holds.
    if (node.contains("set")) applyOverrides(merged, node["set"], where + "/set");
    // Components and children of the instance node come after the template's own.
    if (node.contains("components")) {
      if (node["components"].is_array()) {
        // If the template has no "components", the lookup makes a null entry that push_back turns
        // into a list. Messages count positions in the merged list: after two template components,
        // the first extra is reported as /components/2.
        for (const auto& extra : node["components"]) merged["components"].push_back(extra);
      } else {
        context_.Error(where + "/components", "expected a list");
      }
    }
    if (node.contains("children") && node["children"].is_array()) {
      for (const auto& extra : node["children"]) merged["children"].push_back(extra);
    }
    // The template's ids live in a scope of their own, inside the including document's.
    SceneBuildContext::Scope* inner = context_.newScope(scope);
    GameObject* root = buildPlain(merged, parent, inner, where, depth + 1);
    // The instance's id goes into the outer scope, where the rest of the including document can
    // refer to it, while ids inside the template stay in the inner one.
    if (root && node.contains("id") && node["id"].is_string()) context_.RegisterId(scope, node["id"].get<std::string>(), *root, where);
    return root;
  }

  // Edits the merged JSON before any object is made, so overridden values are read by the same
  // code as authored ones. A bad entry is reported and the next one still applies.
  void applyOverrides(json& merged, const json& overrides, const std::string& where) {
    if (!overrides.is_array()) {
      context_.Error(where, "expected a list of overrides");
      return;
    }
    for (size_t i = 0; i < overrides.size(); ++i) {
      const auto& o = overrides[i];
      const std::string at = where + "/" + std::to_string(i);
      if (!o.is_object() || !o.contains("component") || !o["component"].is_string() || !o.contains("fields") ||
          !o["fields"].is_object()) {
        context_.Error(at, "an override needs \"component\" and \"fields\"; skipped");
        continue;
      }
      // Without a "path" the override is aimed at the template's root.
      json* target = findChildNode(merged, o.value("path", std::string()));
      if (!target) {
        context_.Error(at, "no child '" + o.value("path", std::string()) + "' in the template; skipped");
        continue;
      }
      bool applied = false;
      if (target->contains("components") && (*target)["components"].is_array()) {
        for (auto& c : (*target)["components"]) {
          if (c.is_object() && c.value("type", std::string()) == o["component"].get<std::string>()) {
            // Merges at the top level: {"speed": 5} over {"speed": 2, "size": 1} keeps size at 1,
            // but a field that is itself an object is replaced whole. Because of the break, the
            // first of several components of one type takes the override.
            c.update(o["fields"]);
            applied = true;
            break;
          }
        }
      }
      if (!applied) context_.Error(at, "no component '" + o["component"].get<std::string>() + "' there; skipped");
    }
  }

  // Makes the object first, then its own values, its components and finally its children, which
  // need it as their parent. Faulty parts are logged and passed over, so the object is still
  // returned.
  GameObject* buildPlain(const json& node, GameObject* parent, SceneBuildContext::Scope* scope, const std::string& where,
                         int depth) {
    std::string name = "GameObject";
    if (node.contains("name")) {
      if (node["name"].is_string()) {
        name = node["name"].get<std::string>();
      } else {
        context_.Error(where + "/name", "expected a string");
      }
    }
    GameObject* object = store_.Create(name, parent);
    // FieldIO takes a non-const node in both modes; here it is used in Read mode.
    json& mutableNode = const_cast<json&>(node);
    FieldIO io(FieldIO::Mode::Read, mutableNode, context_, where);
    readTransform(io, *object);
    if (node.contains("tag")) {
      std::string tag = object->tag;
      io.Field("tag", tag);
      object->tag = tag;
    }
    if (node.contains("layer")) {
      int layer = 0;
      io.Field("layer", layer);
      if (layer < 0 || layer >= k_LayerCount) {
        context_.Error(where + "/layer", "layer " + std::to_string(layer) + " is outside 0..31; 0 used");
        layer = 0;
      }
      object->SetLayer(layer);
    }
    if (node.contains("id")) {
      if (node["id"].is_string()) {
        context_.RegisterId(scope, node["id"].get<std::string>(), *object, where);
      } else {
        context_.Error(where + "/id", "expected a string");
      }
    }
    bool active = true;
    if (node.contains("active")) io.Field("active", active);
    // Done before the components are attached, so they join an object that is already inactive.
    if (!active) object->SetActive(false);

    // FieldIO is given the context and no scope, so the scope for reading component fields is set
    // on the context. It is put back before the children are built, as they set their own.
    SceneBuildContext::Scope* previous = context_.currentScope();
    context_.SetCurrentScope(scope);
    if (node.contains("components")) {
      if (node["components"].is_array()) {
        for (size_t i = 0; i < node["components"].size(); ++i) {
          buildComponent(*object, mutableNode["components"][i], where + "/components/" + std::to_string(i));
        }
      } else {
        context_.Error(where + "/components", "expected a list");
      }
    }
    context_.SetCurrentScope(previous);
    if (node.contains("children")) {
      if (node["children"].is_array()) {
        for (size_t i = 0; i < node["children"].size(); ++i) {
          Build(node["children"][i], object, scope, where + "/children/" + std::to_string(i), depth);
        }
      } else {
        context_.Error(where + "/children", "expected a list");
      }
    }
    // Catches misspelt keys: "postion" would otherwise leave the object at its default place
    // without a word.
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (std::none_of(k_ObjectKeys.begin(), k_ObjectKeys.end(), [&](const char* k) { return it.key() == k; })) {
        context_.Warning(where, "unknown key '" + it.key() + "' ignored");
      }
    }
    return object;
  }

  void readTransform(FieldIO& io, GameObject& object) {
    Transform& t = object.transform();
    Vector3 position = t.localPosition();
    float rotation = t.localRotation();
    Vector3 scale = t.localScale();
    // A scale of two numbers, such as [2, 3], gives no z, so z is set to 1 before the list is
    // read.
    if (io.node().contains("scale") && io.node()["scale"].is_array() && io.node()["scale"].size() == 2) scale.z = 1.0f;
    io.Field("position", position);
    io.Field("rotation", rotation);
    io.Field("scale", scale);
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
  }

  // Finds the registered type, attaches a new component and lets its Fields method read the node.
  // The object is left untouched if the type is missing, unknown or has no create function.
  void buildComponent(GameObject& object, json& node, const std::string& where) {
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
      context_.Error(where, "a component needs a \"type\" string; skipped");
      return;
    }
    const std::string typeName = node["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
      context_.Error(where, "unknown component type '" + typeName + "'; skipped");
      return;
    }
    if (!type->create) {
      context_.Error(where, "component type '" + typeName + "' cannot be made on its own; skipped");
      return;
    }
    Component* component = object.attachRegistered(type->create(), *type);
    FieldIO io(FieldIO::Mode::Read, node, context_, where);
    bool enabled = true;
    io.Field("enabled", enabled);
    component->Fields(io);
    // Has to follow Fields, since it reports the keys that nothing has asked for by then. "type"
    // was read straight from the node and not through io, so it is named as an exception.
    io.WarnUnvisited({"type"});
    if (!enabled) component->SetEnabled(false);
  }

  ObjectStore& store_;
  SceneBuildContext& context_;
};

// Runs a build as one batch so creation callbacks see every object and reference of it.
template <class Fn>
auto batched(ObjectStore& store, SceneBuildContext& context, Fn&& build) {
  store.BeginBatch();
  auto result = build();
  // Waits for the whole build because a reference may point forward, for instance from /objects/0
  // to an id first met in /objects/5.
  context.ResolveFixups();
  store.EndBatch();
  return result;
}

// Numbers the tree with parents before children: the root is #0, its first child #1, that child's
// first child #2, and so on through the shared counter. It must finish before serializeNode
// starts, so that a reference to an object written later already finds its id.
void assignWriteIds(GameObject& object, SceneBuildContext& context, int& next) {
  context.SetWriteId(object, "#" + std::to_string(next++));
  for (Transform* child : object.transform().children()) assignWriteIds(child->gameObject(), context, next);
}

// Writes the keys that buildPlain reads. An object that came from a template is written out in
// full, with no "template" key.
json serializeNode(GameObject& object, SceneBuildContext& context) {
  json node;
  node["name"] = object.name;
  node["id"] = context.IdFor(object);
  node["tag"] = object.tag;
  node["layer"] = object.layer();
  node["active"] = object.activeSelf();
  const Transform& t = object.transform();
  node["position"] = json::array({t.localPosition().x, t.localPosition().y, t.localPosition().z});
  node["rotation"] = t.localRotation();
  node["scale"] = json::array({t.localScale().x, t.localScale().y, t.localScale().z});
  node["components"] = json::array();
  for (const auto& c : object.components()) {
    if (c->destroyRequested()) continue;
    if (!ComponentRegistry::Find(c->TypeName())) {
      Log::Warning("Component " + c->TypeName() + " is not registered and is left out of the copy", &object);
      continue;
    }
    json cj = json::object();
    FieldIO io(FieldIO::Mode::Write, cj, context, "");
    c->Fields(io);
    // Set after Fields has run, so a component field with one of these two names cannot replace
    // them.
    cj["type"] = c->TypeName();
    cj["enabled"] = c->enabled();
    node["components"].push_back(std::move(cj));
  }
  node["children"] = json::array();
  for (Transform* child : t.children()) {
    if (child->gameObject().destroyRequested()) continue;
    node["children"].push_back(serializeNode(child->gameObject(), context));
  }
  return node;
}

}  // namespace

// Returns the top-level objects that were built. Skipped ones are left out, so positions in the
// result need not match those in "objects".
std::vector<GameObject*> SceneLoader::BuildScene(ObjectStore& store, const json& document, const std::string& file) {
  SceneBuildContext context(file);
  std::vector<GameObject*> roots;
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
    context.Error("", "a scene must be {\"objects\": [...]}; nothing built");
    return roots;
  }
  return batched(store, context, [&] {
    for (size_t i = 0; i < document["objects"].size(); ++i) {
      if (GameObject* g = Builder(store, context).Build(document["objects"][i], nullptr, context.rootScope(),
                                                         "/objects/" + std::to_string(i), 0)) {
        roots.push_back(g);
      }
    }
    return roots;
  });
}

std::optional<json> SceneLoader::ReadSceneDocument(const std::string& contentPath) {
  auto text = Files::ReadText(Paths::ContentFile(contentPath));
  if (!text) {
    Log::Error("Scene file not found: " + contentPath);
    return std::nullopt;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error("Scene file " + contentPath + " is not valid JSON; nothing built");
    return std::nullopt;
  }
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    Log::Error("Scene file " + contentPath + ": a scene must be {\"objects\": [...]}; nothing built");
    return std::nullopt;
  }
  return doc;
}

// An empty result can mean an unreadable file or a scene without objects; the log tells them
// apart.
std::vector<GameObject*> SceneLoader::LoadSceneFile(ObjectStore& store, const std::string& contentPath) {
  std::optional<json> doc = ReadSceneDocument(contentPath);
  if (!doc) return {};
  return BuildScene(store, *doc, contentPath);
}

// Starts at depth 1, as the source is itself a template. The rotation counts only when a position
// is given; otherwise the template's own placement stays. Both are set inside the batch, so
// creation callbacks see the final place.
GameObject* SceneLoader::Instantiate(ObjectStore& store, const Template& source, GameObject* parent,
                                     std::optional<Vector3> position, float rotation) {
  if (!source.valid()) {
    Log::Error("Cannot instantiate the template '" + source.path() + "': it did not load");
    return nullptr;
  }
  SceneBuildContext context(source.path());
  return batched(store, context, [&]() -> GameObject* {
    GameObject* root = Builder(store, context).Build(*source.root(), parent, context.rootScope(), "/root", 1);
    if (root && position) {
      root->transform().SetPosition(*position);
      root->transform().SetRotation(rotation);
    }
    return root;
  });
}

json SceneLoader::Serialize(GameObject& object, SceneBuildContext& context) {
  int next = 0;
  assignWriteIds(object, context, next);
  return serializeNode(object, context);
}

GameObject* SceneLoader::Clone(ObjectStore& store, GameObject& original, GameObject* parent) {
  SceneBuildContext context("copy of " + original.name);
  json node = Serialize(original, context);
  std::vector<Object*> externals = context.TakeExternals();
  SceneBuildContext build("copy of " + original.name);
  // References to objects outside the copy were gathered while writing, so their list has to move
  // to the context that reads the node.
  build.SetExternals(std::move(externals));
  Vector3 worldPosition = original.transform().position();
  float worldRotation = original.transform().rotation();
  return batched(store, build, [&]() -> GameObject* {
    GameObject* root = Builder(store, build).Build(node, parent, build.rootScope(), "", 0);
    // The node holds local values, which for a copy without a parent would be taken as world
    // values. An original at local x 2 under an unrotated, unscaled parent at x 10 stands at 12,
    // and its copy would land at 2. With a parent given, the local values are kept.
    if (root && !parent) {
      root->transform().SetPosition(worldPosition);
      root->transform().SetRotation(worldRotation);
    }
    return root;
  });
}

}  // namespace engine
