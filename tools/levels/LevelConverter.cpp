/*
 * Turns a level map drawn in Tiled into the JSON scene the engine loads. The converter reads the
 * map's properties, gathers the objects of all object layers, indexes them by id and name,
 * converts each into a checkpoint or a template instance, and finally composes the scene around
 * them. Faults are collected along the way, and a scene is returned only if there were none.
 * Overrides are tried out on real components, so the component registry and the content path must
 * be set up before a conversion.
 */
#include "tools/levels/LevelConverter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneBuildContext.h"
#include "engine/core/Template.h"
#include "engine/files/Paths.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* k_CheckpointType = "Checkpoint";
constexpr const char* k_TerrainType = "Terrain";
constexpr const char* k_TerrainComponent = "TerrainPath2D";
constexpr const char* k_LevelControllerTemplate = "templates/Level/HazardEffects.json";
constexpr const char* k_TubeTemplate = "templates/Level/Checkpoint.json";
constexpr const char* k_ExitTemplate = "templates/Level/Exit.json";
constexpr int k_ExitTemplateCount = 5;  // one per world
constexpr float k_DefaultPixelsPerUnit = 32.0f;
constexpr float k_CameraSize = 9.0f;
constexpr float k_CameraHeight = 4.0f;  // above the start, so the first view shows the way ahead
constexpr const char* k_DefaultBackground = "#12141C";

// Scene ids of converted objects carry a mark that no template uses, so a template's own ids
// (which win inside its instance) never shadow them.
std::string SceneIdFor(const std::string& name) { return "@" + name; }

// Keeps four decimals, so 1/3 becomes 0.3333 and float noise does not reach the scene file.
// Negative zero, which flipping a y of 0 produces, is turned into plain 0.
double Rounded(double v) {
  const double r = std::round(v * 10000.0) / 10000.0;
  return r == 0.0 ? 0.0 : r;
}

// The casts to unsigned char are needed because isspace is undefined for negative values, which
// bytes of UTF-8 text can have.
std::string Trim(const std::string& s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// "#AARRGGBB" or "#RRGGBB" (Tiled) to "#RRGGBBAA" or "#RRGGBB" (the scene's colours).
std::optional<std::string> SceneColor(const std::string& tiled) {
  // Skips the leading '#', but only if there is a character to skip, since stepping past the end
  // of an empty string is undefined.
  const bool hex = std::all_of(tiled.begin() + (tiled.empty() ? 0 : 1), tiled.end(),
                               [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (tiled.empty() || tiled[0] != '#' || !hex) return std::nullopt;
  if (tiled.size() == 7) return tiled;
  // Tiled puts alpha first and the scene puts it last: "#80FF0000" gives "FF0000" followed by
  // "80", so "#FF000080".
  if (tiled.size() == 9) return "#" + tiled.substr(3) + tiled.substr(1, 2);
  return std::nullopt;
}

// Follows child names from the node downwards, and an empty path gives the node itself. Among
// siblings of the same name the last one is taken. The result points into the given JSON and is
// null as soon as one name is not found.
const json* FindChild(const json& node, const std::string& path) {
  const json* current = &node;
  std::stringstream parts(path);
  std::string name;
  while (std::getline(parts, name, '/')) {
    if (name.empty()) continue;
    const json* next = nullptr;
    if (current->contains("children") && (*current)["children"].is_array()) {
      for (const auto& child : (*current)["children"]) {
        if (child.is_object() && child.value("name", std::string()) == name) next = &child;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return current;
}

// Looks only at the components listed on this node, not at those of a template it may itself be an
// instance of.
bool HasComponent(const json& node, const std::string& type) {
  if (!node.contains("components") || !node["components"].is_array()) return false;
  return std::any_of(node["components"].begin(), node["components"].end(),
                     [&](const json& c) { return c.is_object() && c.value("type", std::string()) == type; });
}

// A field override read from a property name: "Child/Path/Component.field".
struct FieldPath {
  std::string child;
  std::string component;
  std::string field;
};

std::optional<FieldPath> ParseFieldPath(const std::string& name) {
  const size_t slash = name.rfind('/');
  // The dot is looked for after the last slash, so child names may contain dots.
  // "Arm/Hand/Lever.speed" gives child "Arm/Hand", component "Lever" and field "speed"; a name
  // without a dot is no override.
  const size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
  if (dot == std::string::npos) return std::nullopt;
  FieldPath p;
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  if (slash != std::string::npos) p.child = name.substr(0, slash);
  p.component = name.substr(start, dot - start);
  // The split is at the first dot, so any further dots stay in the field's name.
  p.field = name.substr(dot + 1);
  if (p.component.empty() || p.field.empty()) return std::nullopt;
  return p;
}

// One object of the map with its common keys read out. The node points into the map's JSON, which
// must outlive it.
struct MapObject {
  const json* node = nullptr;
  int id = 0;
  std::string name;
  std::string type;
};

// A converted checkpoint waiting to be sorted by index. The object is kept so that a wrong index
// can be reported against it.
struct CheckpointEntry {
  int index = 0;
  const MapObject* object = nullptr;
  json value;
};

struct BotEntry {
  int index = 0;
  const MapObject* object = nullptr;
};

// Serves for a single conversion: its members gather results and errors, and composing moves the
// nodes out. It holds the map by reference and keeps pointers into it and into its own object
// list.
class Converter {
 public:
  Converter(const json& map, std::string mapPath) : map_(map), mapPath_(std::move(mapPath)) {}

  // Stops early only if there are no layers to read. Every later fault is recorded and the work
  // goes on, so one run reports as many as it can.
  LevelConverter::Result Run() {
    LevelConverter::Result result;
    if (!map_.is_object() || !map_.contains("layers") || !map_["layers"].is_array()) {
      mapError("a map must be a Tiled JSON map with \"layers\"");
      result.errors = errors_;
      return result;
    }
    if (map_.value("orientation", std::string("orthogonal")) != "orthogonal") mapError("the map must be orthogonal");
    readMapProperties();
    // The whole list must be complete before the next loop takes addresses of its elements,
    // because growing the vector would move them.
    collectObjects(map_["layers"]);
    for (const auto& o : objects_) {
      // In an object property 0 means "none", so objects without a positive id are left out of the
      // lookups.
      if (o.id <= 0) continue;
      if (!byId_.emplace(o.id, &o).second) objectError(o, "another object has the same id");
      if (!o.name.empty()) byName_[o.name].push_back(&o);
    }
    // Runs after all objects are indexed, so an object can refer to one that comes later in the
    // map.
    for (const auto& o : objects_) convertObject(o);
    // Composed even if there are errors already, because this step finds missing and repeated
    // checkpoint and bot numbers.
    json scene = compose();
    result.errors = errors_;
    if (errors_.empty()) result.scene = std::move(scene);
    return result;
  }

 private:
  // --- errors

  void mapError(const std::string& what) { errors_.push_back(mapPath_ + ": " + what); }
  std::string describe(const MapObject& o) const {
    return mapPath_ + ": object " + std::to_string(o.id) + " '" + o.name + "'";
  }
  void objectError(const MapObject& o, const std::string& what) { errors_.push_back(describe(o) + ": " + what); }

  // --- the map

  const json* property(const json& node, const std::string& name) const {
    // Tiled stores properties as a list of entries with a name, a type and a value. The whole
    // entry is returned, since callers need more than the value, and null means the property is
    // not set.
    if (!node.contains("properties") || !node["properties"].is_array()) return nullptr;
    for (const auto& p : node["properties"]) {
      if (p.is_object() && p.value("name", std::string()) == name) return &p;
    }
    return nullptr;
  }

  // The scale is settled here, before any object is converted, because each coordinate is divided
  // by it.
  void readMapProperties() {
    ppu_ = k_DefaultPixelsPerUnit;
    // The tile width replaces the default scale, and a 'pixelsPerUnit' property read further down
    // replaces both. With 16-pixel tiles and no property, 16 pixels make one game unit.
    if (map_.contains("tilewidth") && map_["tilewidth"].is_number() && map_["tilewidth"].get<double>() > 0.0)
      ppu_ = map_["tilewidth"].get<float>();
    if (map_.contains("backgroundcolor") && map_["backgroundcolor"].is_string()) {
      if (auto c = SceneColor(map_["backgroundcolor"].get<std::string>())) {
        background_ = *c;
      } else {
        mapError("the map's background colour is not a colour");
      }
    }
    // A name outside this list is an error, so a misspelt property is reported and not silently
    // ignored.
    static const std::set<std::string> known = {"pixelsPerUnit", "gravity", "music", "ambient", "world", "parTime"};
    if (map_.contains("properties") && map_["properties"].is_array()) {
      for (const auto& p : map_["properties"]) {
        const std::string name = p.value("name", std::string());
        if (!known.contains(name)) mapError("unknown map property '" + name + "'");
      }
    }
    // Gives nothing both for a property that is not set and for one of the wrong kind; only the
    // second is reported here. For a required property the caller then adds its own message.
    const auto number = [&](const char* name, bool integer) -> std::optional<double> {
      const json* p = property(map_, name);
      if (!p) return std::nullopt;
      const json& v = (*p)["value"];
      if (!v.is_number() || (integer && !v.is_number_integer())) {
        mapError(std::string("map property '") + name + "' must be " + (integer ? "an int" : "a number"));
        return std::nullopt;
      }
      return v.get<double>();
    };
    const auto text = [&](const char* name) -> std::optional<std::string> {
      const json* p = property(map_, name);
      if (!p) return std::nullopt;
      if (!(*p)["value"].is_string()) {
        mapError(std::string("map property '") + name + "' must be a string");
        return std::nullopt;
      }
      return (*p)["value"].get<std::string>();
    };
    if (auto v = number("pixelsPerUnit", false)) {
      if (*v > 0.0) {
        ppu_ = static_cast<float>(*v);
      } else {
        mapError("map property 'pixelsPerUnit' must be above 0");
      }
    }
    // Stays empty if the map does not set it, and the scene then gets no physics settings object.
    gravity_ = number("gravity", false);
    if (gravity_ && *gravity_ >= 0.0) mapError("map property 'gravity' must pull down (below 0)");
    music_ = text("music");
    ambient_ = text("ambient");
    if (auto w = number("world", true)) {
      world_ = static_cast<int>(*w);
      if (world_ < 1 || world_ > k_ExitTemplateCount) mapError("map property 'world' must be 1 to 5");
      // A level's scene name begins with its world number: "01.01 Assembly Line".
      const std::string stem = fs::path(mapPath_).stem().string();
      // Compared only if the name starts with two digits and a dot, which also ensures that stoi
      // has a number to read. For "02.03 Foundry" the digits give 2, so the world must be 2.
      if (stem.size() >= 3 && std::isdigit(static_cast<unsigned char>(stem[0])) &&
          std::isdigit(static_cast<unsigned char>(stem[1])) && stem[2] == '.' && std::stoi(stem.substr(0, 2)) != world_)
        mapError("map property 'world' is " + std::to_string(world_) + " but the map's name says world " +
                 stem.substr(0, 2));
    } else {
      mapError("the map needs its 'world' (int)");
    }
    // The par time is required and checked, but it is not written into the scene.
    if (auto par = number("parTime", false)) {
      if (*par <= 0.0) mapError("map property 'parTime' must be above 0 seconds");
    } else {
      mapError("the map needs its 'parTime' (float, seconds)");
    }
  }

  // Goes into group layers recursively and keeps the map's order, which later becomes the order of
  // the objects in the scene.
  void collectObjects(const json& layers) {
    for (const auto& layer : layers) {
      if (!layer.is_object()) continue;
      const std::string type = layer.value("type", std::string());
      if (type == "group" && layer.contains("layers") && layer["layers"].is_array()) {
        collectObjects(layer["layers"]);
      } else if (type == "objectgroup" && layer.contains("objects") && layer["objects"].is_array()) {
        for (const auto& node : layer["objects"]) {
          if (!node.is_object()) continue;
          MapObject o;
          o.node = &node;
          // A missing id is read as 0, which the lookups leave out.
          o.id = node.value("id", 0);
          o.name = node.value("name", std::string());
          // Tiled 1.8 writes "type"; later versions write "class".
          o.type = node.value("class", node.value("type", std::string()));
          objects_.push_back(std::move(o));
        }
      }
      // Tile and image layers are sketches for the designer; nothing of them is converted.
    }
  }

  // --- geometry: Tiled pixels with y down to game units with y up

  double X(double px) const { return Rounded(px / ppu_); }
  // Tiled's y grows downwards and the game's upwards, hence the sign. At 32 pixels to a unit, 64
  // pixels down is -2.
  double Y(double px) const { return Rounded(-px / ppu_); }
  // A key that is missing or not a number counts as 0, so an object without width, height or
  // rotation needs no special case.
  double num(const MapObject& o, const char* key) const {
    const json& n = *o.node;
    return n.contains(key) && n[key].is_number() ? n[key].get<double>() : 0.0;
  }
  // Ellipses count too, as they also have a size and are neither point nor path.
  bool isRectangle(const MapObject& o) const {
    const json& n = *o.node;
    return !n.value("point", false) && !n.contains("polygon") && !n.contains("polyline") &&
           (num(o, "width") > 0.0 || num(o, "height") > 0.0);
  }
  // Where an object stands: a rectangle or an ellipse by its centre (Tiled turns it about its
  // top-left corner), anything else by its own point.
  json position(const MapObject& o) const {
    double x = num(o, "x");
    double y = num(o, "y");
    if (isRectangle(o)) {
      // Half the size, turned by the object's rotation, leads from the corner to the centre. A 64
      // x 32 rectangle at (64, 32) turned by 90 degrees has its centre at (64 - 16, 32 + 32) =
      // (48, 64), which is (1.5, -2) at 32 pixels to a unit.
      const double a = num(o, "rotation") * std::numbers::pi / 180.0;
      const double w = num(o, "width") / 2.0;
      const double h = num(o, "height") / 2.0;
      x += std::cos(a) * w - std::sin(a) * h;
      y += std::sin(a) * w + std::cos(a) * h;
    }
    return json::array({X(x), Y(y)});
  }

  // --- objects

  void convertObject(const MapObject& o) {
    const json& n = *o.node;
    // Checkpoints are recognised first, so a 'material' on one is reported as an unknown property
    // and does not make it terrain.
    if (o.type == k_CheckpointType) {
      convertCheckpoint(o);
      return;
    }
    const json* material = property(n, "material");
    const bool path = n.contains("polygon") || n.contains("polyline");
    // Either sign is enough to treat the object as terrain. One without the other then gets a
    // message about what terrain needs, not one about an unknown template.
    if (material || o.type == k_TerrainType) {
      if (!path) {
        objectError(o, "terrain must be a polygon (closed) or a polyline (open)");
        return;
      }
      if (!material || !(*material)["value"].is_string() || (*material)["value"].get<std::string>().empty()) {
        objectError(o, "terrain needs its 'material' (string)");
        return;
      }
      if (!o.type.empty() && o.type != k_TerrainType) {
        objectError(o, "terrain has no type other than '" + std::string(k_TerrainType) + "' (it has '" + o.type + "')");
        return;
      }
      // The material names the template: "Rock" leads to "templates/Terrain/Rock.json".
      convertTemplate(o, "templates/Terrain/" + (*material)["value"].get<std::string>() + ".json", true);
      return;
    }
    if (o.type.empty()) {
      objectError(o, "has no type: give it a template's name (such as 'Level/Anchor') or 'Checkpoint'");
      return;
    }
    // The type is a path below the templates folder, so "Level/Anchor" becomes
    // "templates/Level/Anchor.json".
    convertTemplate(o, "templates/" + o.type + ".json", false);
  }

  // Checkpoints are not placed as scene objects; their values go into the level manager's list.
  // One with a bad property is still added, so the index check can cover it, and the recorded
  // error keeps the scene from being returned.
  void convertCheckpoint(const MapObject& o) {
    const json& n = *o.node;
    CheckpointEntry entry;
    entry.object = &o;
    bool hasIndex = false;
    // In game units already, unlike the box drawn in the map, so it is not divided by the scale.
    double tubeHeight = 10.0;
    if (n.contains("properties") && n["properties"].is_array()) {
      for (const auto& p : n["properties"]) {
        const std::string name = p.value("name", std::string());
        const json& v = p.contains("value") ? p["value"] : json();
        if (name == "index") {
          if (!v.is_number_integer() || v.get<int>() < 0) {
            objectError(o, "property 'index' must be an int from 0");
            continue;
          }
          entry.index = v.get<int>();
          hasIndex = true;
        } else if (name == "tubeHeight") {
          if (!v.is_number() || v.get<double>() <= 0.0) {
            objectError(o, "property 'tubeHeight' must be a number above 0");
            continue;
          }
          tubeHeight = v.get<double>();
        } else {
          objectError(o, "unknown property '" + name + "' (a checkpoint takes 'index' and 'tubeHeight')");
        }
      }
    }
    if (!hasIndex) objectError(o, "a checkpoint needs its 'index' (int)");
    // The trigger is stored as an offset and a size with no angle, so a turned box could not be
    // expressed.
    if (num(o, "rotation") != 0.0) objectError(o, "a checkpoint cannot be rotated");
    // A rectangle is the trigger box and the checkpoint stands at its bottom middle.
    json trigger = json::array({0.0, 1.0, 2.0, 2.0});
    double x = num(o, "x");
    double y = num(o, "y");
    // A 64 x 128 box at (320, 192) has its bottom middle at (352, 320), which is (11, -10) at 32
    // pixels to a unit. Its trigger is centred 2 above that point and measures 2 x 4. Without a
    // box the default of 2 x 2 units also stands on the point.
    if (isRectangle(o)) {
      const double w = num(o, "width");
      const double h = num(o, "height");
      x += w / 2.0;
      y += h;
      trigger = json::array({0.0, Rounded(h / 2.0 / ppu_), Rounded(w / ppu_), Rounded(h / ppu_)});
    }
    entry.value = {{"index", entry.index},
                   {"position", json::array({X(x), Y(y)})},
                   {"trigger", trigger},
                   {"tubeHeight", Rounded(tubeHeight)}};
    checkpoints_.push_back(std::move(entry));
  }

  // Makes a template instance from the object and turns its properties into field overrides. A
  // missing template or an unusable path ends the work on this object, whereas a bad property is
  // reported and the next one is still checked.
  void convertTemplate(const MapObject& o, const std::string& templatePath, bool terrain) {
    const json& n = *o.node;
    // Only a file that is there is loaded: for a missing one the error below says more than the
    // loader's line would.
    engine::Template source;
    if (fs::is_regular_file(engine::Paths::ContentFile(templatePath))) source = engine::Template::Load(templatePath);
    if (!source.valid() || !source.root()) {
      if (terrain) {
        objectError(o, "unknown material '" + property(n, "material")->at("value").get<std::string>() + "' (no " +
                           templatePath + ")");
      } else {
        objectError(o, "unknown template '" + o.type + "' (no " + templatePath + ")");
      }
      return;
    }
    // Used only to check the overrides against; the scene node refers to the template by path and
    // does not copy it.
    const json& root = *source.root();
    json node;
    node["template"] = templatePath;
    if (!o.name.empty()) node["name"] = o.name;
    node["position"] = position(o);
    // Tiled turns clockwise with positive angles. With y pointing up a clockwise turn is negative,
    // so 90 becomes -90.
    if (const double r = num(o, "rotation"); r != 0.0) node["rotation"] = Rounded(-r);

    // Overrides grouped by child and component, in the order they first appear.
    std::vector<std::pair<std::pair<std::string, std::string>, json>> sets;
    // Finds or adds the field object for a child and component. The reference it returns points
    // into the vector, and a later call that adds an entry can invalidate it, so it must be used
    // before the next call.
    const auto fieldsOf = [&](const std::string& child, const std::string& component) -> json& {
      for (auto& [key, fields] : sets) {
        if (key.first == child && key.second == component) return fields;
      }
      sets.push_back({{child, component}, json::object()});
      return sets.back().second;
    };
    if (terrain) {
      if (!HasComponent(root, k_TerrainComponent)) {
        objectError(o, templatePath + " has no " + std::string(k_TerrainComponent) + " to take the path");
        return;
      }
      const bool closed = n.contains("polygon");
      const json& points = closed ? n["polygon"] : n["polyline"];
      json out = json::array();
      if (points.is_array()) {
        // Path points are relative to the object's own position in Tiled, so they are only scaled
        // and flipped: (32, 64) becomes (1, -2). The node's position and rotation place them in
        // the level.
        for (const auto& p : points) out.push_back(json::array({X(p.value("x", 0.0)), Y(p.value("y", 0.0))}));
      }
      if (out.size() < (closed ? 3u : 2u)) {
        objectError(o, closed ? "a terrain polygon needs at least 3 points" : "a terrain polyline needs at least 2 points");
        return;
      }
      // Written before the properties are read, so an override of the same component joins this
      // entry and replaces a field of the same name.
      json& fields = fieldsOf("", k_TerrainComponent);
      fields["points"] = std::move(out);
      fields["closed"] = closed;
    }

    if (n.contains("properties") && n["properties"].is_array()) {
      for (const auto& p : n["properties"]) {
        const std::string name = p.value("name", std::string());
        // Already used to choose the template, and it has no dot, so it would be refused as an
        // override.
        if (terrain && name == "material") continue;
        // Not a field of the template but the object's place in the level manager's list of
        // robots, which is put together once all objects are known.
        if (name == "botIndex") {
          if (!p.contains("value") || !p["value"].is_number_integer() || p["value"].get<int>() < 0) {
            objectError(o, "property 'botIndex' must be an int from 0");
          } else {
            bots_.push_back(BotEntry{p["value"].get<int>(), &o});
          }
          continue;
        }
        auto fieldPath = ParseFieldPath(name);
        if (!fieldPath) {
          objectError(o, "unknown property '" + name + "' (overrides are named Component.field)");
          continue;
        }
        if (auto value = overrideValue(o, root, templatePath, *fieldPath, p, name))
          fieldsOf(fieldPath->child, fieldPath->component)[fieldPath->field] = std::move(*value);
      }
    }
    if (!sets.empty()) {
      node["set"] = json::array();
      for (auto& [key, fields] : sets) {
        json s = {{"component", key.second}, {"fields", std::move(fields)}};
        // The path is left out for the template's root, where the child is empty.
        if (!key.first.empty()) s["path"] = key.first;
        node["set"].push_back(std::move(s));
      }
    }
    // Stored by id with the order kept separately. The scene id is added only in compose, because
    // an object later in the map may still refer to this one.
    nodes_[o.id] = std::move(node);
    order_.push_back(o.id);
  }

  // The override's value in the scene's form, checked against the component's own field reader.
  std::optional<json> overrideValue(const MapObject& o, const json& root, const std::string& templatePath,
                                    const FieldPath& path, const json& p, const std::string& name) {
    // Checks the name from the outside in: child, component, registered type, then field. A
    // mistake is thus reported at the first part that does not exist.
    const json* target = FindChild(root, path.child);
    if (!target) {
      objectError(o, "unknown property '" + name + "': " + templatePath + " has no child '" + path.child + "'");
      return std::nullopt;
    }
    if (!HasComponent(*target, path.component)) {
      objectError(o, "unknown property '" + name + "': " + templatePath + " has no " + path.component +
                         (path.child.empty() ? "" : " on '" + path.child + "'"));
      return std::nullopt;
    }
    const engine::ComponentType* type = engine::ComponentRegistry::Find(path.component);
    if (!type || !type->create) {
      objectError(o, "unknown property '" + name + "': no component type " + path.component);
      return std::nullopt;
    }
    // The component's fields with their defaults, as a scene would hold them.
    json defaults = json::object();
    {
      // A fresh component writes its default fields into the JSON. This shows which field names
      // exist and, for tiledValue, what shape the field has.
      std::unique_ptr<engine::Component> probe = type->create();
      engine::SceneBuildContext context(describe(o));
      engine::FieldIO io(engine::FieldIO::Mode::Write, defaults, context, "");
      probe->Fields(io);
    }
    if (!defaults.contains(path.field)) {
      objectError(o, "unknown property '" + name + "': " + path.component + " has no field '" + path.field + "'");
      return std::nullopt;
    }
    std::optional<json> value = tiledValue(o, p, name, defaults[path.field]);
    if (!value) return std::nullopt;
    // Read as the scene loader will read it; whatever it would complain of is a bad value here.
    engine::LogCapture log;
    engine::SceneBuildContext context(describe(o) + ": property '" + name + "'");
    // Holds nothing but the field being tested, so a complaint can be put down to this property.
    json probeNode = {{path.field, *value}};
    {
      std::unique_ptr<engine::Component> probe = type->create();
      engine::FieldIO io(engine::FieldIO::Mode::Read, probeNode, context, "");
      probe->Fields(io);
    }
    // The first entry above Info is taken as the reason and its text goes into the error. The
    // context's own count is checked afterwards, for errors that left nothing in the log.
    for (const auto& entry : log.Entries()) {
      if (entry.level == engine::LogLevel::Info) continue;
      objectError(o, "bad value for '" + name + "': " + entry.message);
      return std::nullopt;
    }
    if (context.errorCount() > 0) {
      objectError(o, "bad value for '" + name + "'");
      return std::nullopt;
    }
    return value;
  }

  // Turns a Tiled property into the JSON a scene would hold, chosen by the property's declared
  // type. The field's default is needed only to tell event wiring from ordinary text.
  std::optional<json> tiledValue(const MapObject& o, const json& p, const std::string& name, const json& fieldDefault) {
    const std::string type = p.value("type", std::string("string"));
    const json& v = p.contains("value") ? p["value"] : json();
    const auto bad = [&](const std::string& what) -> std::optional<json> {
      objectError(o, "bad value for '" + name + "': " + what);
      return std::nullopt;
    };
    if (type == "bool" || type == "int" || type == "float") {
      if (type == "bool" && !v.is_boolean()) return bad("expected a bool");
      if (type != "bool" && !v.is_number()) return bad("expected a number");
      if (type == "float") return json(Rounded(v.get<double>()));
      return v;
    }
    if (type == "color") {
      auto c = v.is_string() ? SceneColor(v.get<std::string>()) : std::nullopt;
      if (!c) return bad("expected a colour");
      return json(*c);
    }
    if (type == "file") {
      if (!v.is_string()) return bad("expected a file");
      // A file property left blank stays an empty string and is not resolved against the map's
      // folder.
      if (v.get<std::string>().empty()) return json("");
      return contentRelative(o, name, v.get<std::string>());
    }
    if (type == "object") {
      if (!v.is_number_integer()) return bad("expected an object");
      // Tiled refers to objects by id and writes 0 for no object, which becomes null in the scene.
      if (v.get<int>() == 0) return json(nullptr);
      auto it = byId_.find(v.get<int>());
      if (it == byId_.end()) return bad("no object " + std::to_string(v.get<int>()) + " in the map");
      return json(referTo(*it->second));
    }
    if (type != "string") return bad("properties of type '" + type + "' are not converted");
    if (!v.is_string()) return bad("expected a string");
    const std::string text = Trim(v.get<std::string>());
    // Lets a text property carry what Tiled has no type for: "[1, 2]" is passed on as an array.
    // This comes before the wiring test, so listeners can also be written out as JSON even if they
    // contain "->".
    if (!text.empty() && (text[0] == '[' || text[0] == '{')) {
      json parsed = json::parse(text, nullptr, false);
      if (parsed.is_discarded()) return bad("not valid JSON: " + text);
      return parsed;
    }
    if (fieldDefault.is_array() && text.find("->") != std::string::npos) return wiring(o, name, text);
    // Passes on the text as it was typed. The trimmed copy serves only to recognise JSON and
    // wiring, so spaces at the ends are kept.
    return json(v.get<std::string>());
  }

  std::optional<json> contentRelative(const MapObject& o, const std::string& name, const std::string& file) {
    // Tiled writes file paths relative to the map. Both paths are made absolute and normalised
    // before they are compared, in a way that does not require the file to exist.
    const fs::path absolute = fs::weakly_canonical(fs::absolute(fs::path(mapPath_).parent_path() / file));
    const fs::path content = fs::weakly_canonical(fs::absolute(engine::Paths::ContentPath()));
    const fs::path relative = absolute.lexically_relative(content);
    // A path that starts with ".." leads out of the content directory, and an empty one means that
    // the two share no root. A file inside gives a path such as "sprites/door.png", with forward
    // slashes on every platform.
    if (relative.empty() || *relative.begin() == "..") {
      objectError(o, "bad value for '" + name + "': " + file + " is not inside the content directory");
      return std::nullopt;
    }
    return json(relative.generic_string());
  }

  // An object's scene id, which it is given because something refers to it.
  std::string referTo(const MapObject& target) {
    const auto named = byName_.find(target.name);
    // A name that only one object has makes a readable id, such as "@Gate". If two objects are
    // called "Gate", the one with id 7 gets "@7". Repeated calls give the same answer, since the
    // names are indexed before any object is converted.
    const bool unique = !target.name.empty() && named != byName_.end() && named->second.size() == 1;
    const std::string id = SceneIdFor(unique ? target.name : std::to_string(target.id));
    referenced_[target.id] = id;
    return id;
  }

  // For references written as text, where a name is all there is. A shared name is refused because
  // there would be no telling which object is meant; an object property can still point at one of
  // them by id.
  std::optional<const MapObject*> byName(const MapObject& o, const std::string& property, const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end()) {
      objectError(o, "bad value for '" + property + "': no object named '" + name + "'");
      return std::nullopt;
    }
    if (it->second.size() > 1) {
      objectError(o, "bad value for '" + property + "': " + std::to_string(it->second.size()) + " objects are named '" +
                         name + "'");
      return std::nullopt;
    }
    return it->second.front();
  }

  // Scene-event wiring, one listener a line: "Target Name -> Component.Operation(argument)".
  // No argument passes nothing; (event) passes the event's own value; true, false, a whole
  // number, a number with a point, "text" and @Object Name pass that fixed value.
  std::optional<json> wiring(const MapObject& o, const std::string& name, const std::string& text) {
    // "Gate -> Door.Open(2.5)" becomes target "@Gate", component "Door", operation "Open",
    // argument "float" and value 2.5. A bad line only clears `ok`, so the lines after it are
    // checked too, and the whole value is refused at the end.
    json listeners = json::array();
    std::stringstream lines(text);
    std::string line;
    bool ok = true;
    while (std::getline(lines, line)) {
      line = Trim(line);
      if (line.empty()) continue;
      const auto bad = [&](const std::string& what) {
        objectError(o, "bad value for '" + name + "': '" + line + "': " + what);
        ok = false;
      };
      const size_t arrow = line.find("->");
      if (arrow == std::string::npos) {
        bad("expected Target -> Component.Operation");
        continue;
      }
      const std::string targetName = Trim(line.substr(0, arrow));
      std::string call = Trim(line.substr(arrow + 2));
      std::string argument;
      bool hasArgument = false;
      if (const size_t open = call.find('('); open != std::string::npos) {
        if (call.back() != ')') {
          bad("an argument ends with ')'");
          continue;
        }
        // Takes what lies between the first '(' and the last ')'. For "Open(3)" the length is 7 -
        // 4 - 2 = 1. Empty parentheses are treated like none at all.
        argument = Trim(call.substr(open + 1, call.size() - open - 2));
        call = Trim(call.substr(0, open));
        hasArgument = true;
      }
      // Splits at the last dot, so the operation itself contains none. Both sides must have at
      // least one character.
      const size_t dot = call.rfind('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) {
        bad("expected Component.Operation after '->'");
        continue;
      }
      auto target = byName(o, name, targetName);
      if (!target) {
        // byName has already reported the reason, so only the failure is noted here.
        ok = false;
        continue;
      }
      json l = {{"target", referTo(**target)}, {"component", call.substr(0, dot)}, {"operation", call.substr(dot + 1)}};
      if (!hasArgument || argument.empty()) {
        l["argument"] = "none";
      } else if (argument == "event") {
        l["argument"] = "dynamic";
      } else if (argument == "true" || argument == "false") {
        l["argument"] = "bool";
        l["value"] = argument == "true";
      } else if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"') {
        // The quotes decide the kind, so "true" in quotes is text and not a bool. What stands
        // between them is taken as it is, without escape sequences.
        l["argument"] = "string";
        l["value"] = argument.substr(1, argument.size() - 2);
      } else if (argument.front() == '@') {
        auto valueObject = byName(o, name, Trim(argument.substr(1)));
        if (!valueObject) {
          ok = false;
          continue;
        }
        l["argument"] = "object";
        l["value"] = referTo(**valueObject);
      } else {
        // Parsed as JSON without exceptions. The check for a number also turns away other valid
        // JSON, such as null or a list.
        json number = json::parse(argument, nullptr, false);
        if (number.is_discarded() || !number.is_number()) {
          bad("unknown argument '" + argument + "'");
          continue;
        }
        // The spelling decides, not the value: 2 is passed as an int, while 2.0 and 2e3 are
        // floats.
        const bool whole = argument.find_first_of(".eE") == std::string::npos;
        l["argument"] = whole ? "int" : "float";
        l["value"] = whole ? json(number.get<int>()) : json(Rounded(number.get<double>()));
      }
      listeners.push_back(std::move(l));
    }
    if (!ok) return std::nullopt;
    return listeners;
  }

  // --- the scene

  json compose() {
    json objects = json::array();
    std::sort(checkpoints_.begin(), checkpoints_.end(),
              [](const CheckpointEntry& a, const CheckpointEntry& b) { return a.index < b.index; });
    json checkpointList = json::array();
    for (size_t i = 0; i < checkpoints_.size(); ++i) {
      // After sorting, each index must equal its position. With 0, 1, 1 the third entry has 1
      // where 2 is due and equals its neighbour, so it is taken twice; with 0, 2 the second entry
      // shows a gap.
      if (checkpoints_[i].index != static_cast<int>(i)) {
        objectError(*checkpoints_[i].object, "checkpoint index " + std::to_string(checkpoints_[i].index) +
                                                 (i > 0 && checkpoints_[i - 1].index == checkpoints_[i].index
                                                      ? " is taken twice"
                                                      : " leaves a gap: indices run 0, 1, 2 ... without one missing"));
        // One wrong index shifts all that follow, so only the first is reported.
        break;
      }
      checkpointList.push_back(checkpoints_[i].value);
    }
    if (checkpoints_.size() < 2) mapError("a level needs at least two checkpoints: the start (index 0) and the exit");
    std::sort(bots_.begin(), bots_.end(), [](const BotEntry& a, const BotEntry& b) { return a.index < b.index; });
    json robots = json::array();
    for (size_t i = 0; i < bots_.size(); ++i) {
      if (bots_[i].index != static_cast<int>(i)) {
        objectError(*bots_[i].object, "botIndex " + std::to_string(bots_[i].index) +
                                          (i > 0 && bots_[i - 1].index == bots_[i].index
                                               ? " is taken twice"
                                               : " leaves a gap: bots are numbered 0, 1, 2 ... without one missing"));
        break;
      }
      // Gives the bot a scene id, which must happen before the loop at the end writes ids into the
      // nodes.
      robots.push_back(referTo(*bots_[i].object));
    }

    // The list is empty only if an error has been recorded, so the fallback never reaches a
    // returned scene; it just lets the composing go on.
    json start = checkpointList.empty() ? json::array({0.0, 0.0}) : checkpointList[0]["position"];
    objects.push_back({{"name", "Main Camera"},
                       {"position", json::array({start[0], Rounded(start[1].get<double>() + k_CameraHeight), -10})},
                       {"components",
                        json::array({{{"type", "Camera"},
                                      {"orthographicSize", k_CameraSize},
                                      {"backgroundColor", background_}},
                                     {{"type", "CameraRig"},
                                      {"horizontalFollowSmoothness", 0.15},
                                      {"verticalFollowSmoothness", 0.15}},
                                     {{"type", "ForwardFocus"}}})}});
    if (gravity_) {
      objects.push_back({{"name", "Level Physics"},
                         {"components", json::array({{{"type", "PhysicsSettings2D"},
                                                      {"gravity", json::array({0.0, Rounded(*gravity_)})}}})}});
    }
    // The checkpoints go in sorted by index, with the start first. The robots are scene ids that
    // match those written into the nodes below.
    json controller = {{"type", "LevelManager"},
                       {"Checkpoints", checkpointList},
                       {"Robots", robots},
                       {"checkpoint", k_TubeTemplate},
                       {"levelExits", json::array()}};
    // The same exit template fills the slot of each world, so the list has the expected length.
    for (int i = 0; i < k_ExitTemplateCount; ++i) controller["levelExits"].push_back(k_ExitTemplate);
    json components = json::array({controller});
    // One sound is enough to add the audio component, and the other is then written as an empty
    // string.
    if (music_ || ambient_) {
      components.push_back({{"type", "LevelAudio"},
                            {"music", music_.value_or("")},
                            {"ambient", ambient_.value_or("")},
                            {"restartMusicOnDeath", false}});
    }
    objects.push_back({{"template", k_LevelControllerTemplate}, {"name", "LevelManager"}, {"components", components}});
    for (int id : order_) {
      // Moves the node out of the map, which is why compose can run only once.
      json node = std::move(nodes_[id]);
      // Only objects that something refers to get an id. By now all references are known, from
      // overrides and wiring as well as the robots list.
      if (auto it = referenced_.find(id); it != referenced_.end()) node["id"] = it->second;
      objects.push_back(std::move(node));
    }
    return json{{"objects", std::move(objects)}};
  }

  const json& map_;
  std::string mapPath_;
  std::vector<std::string> errors_;
  // Pixels in one game unit. Final once the map's properties have been read.
  float ppu_ = k_DefaultPixelsPerUnit;
  std::string background_ = k_DefaultBackground;
  std::optional<double> gravity_;
  std::optional<std::string> music_;
  std::optional<std::string> ambient_;
  int world_ = 0;
  // Must not change after it has been filled, since the lookups and the checkpoint and bot entries
  // point at its elements.
  std::vector<MapObject> objects_;
  std::map<int, const MapObject*> byId_;
  std::map<std::string, std::vector<const MapObject*>> byName_;
  std::map<int, json> nodes_;
  std::vector<int> order_;
  // Scene ids by Tiled id, filled by referTo and read when the nodes are written out.
  std::map<int, std::string> referenced_;
  std::vector<CheckpointEntry> checkpoints_;
  std::vector<BotEntry> bots_;
};

}  // namespace

// The path need not be opened here, but it still matters: it heads the error messages, file
// properties are resolved from its folder, and its name is checked against the world number.
LevelConverter::Result LevelConverter::Convert(const json& map, const std::string& mapPath) {
  return Converter(map, mapPath).Run();
}

LevelConverter::Result LevelConverter::ConvertFile(const std::string& mapPath) {
  std::ifstream in(mapPath, std::ios::binary);
  if (!in) return Result{std::nullopt, {mapPath + ": cannot be read"}};
  std::stringstream text;
  text << in.rdbuf();
  // Parsing without exceptions gives a discarded value for bad JSON, which becomes an ordinary
  // error in the result.
  json map = json::parse(text.str(), nullptr, false);
  if (map.is_discarded()) return Result{std::nullopt, {mapPath + ": is not valid JSON"}};
  return Convert(map, mapPath);
}

std::string LevelConverter::ScenePathFor(const std::string& mapPath) {
  return "scenes/" + fs::path(mapPath).stem().string() + ".json";
}

// The JSON library keeps object keys sorted, so equal scenes give equal text, and regenerated
// files differ only where the level does.
std::string LevelConverter::SceneText(const json& scene) { return scene.dump(2) + "\n"; }
