#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Object;

// The state of one build (a scene load, a template instance or a copy): where errors point,
// which ids name which objects, and the references still to resolve.
class SceneBuildContext {
 public:
  struct Scope {
    Scope* parent = nullptr;
    std::map<std::string, GameObject*, std::less<>> ids;
  };

  explicit SceneBuildContext(std::string file) : file_(std::move(file)) { root_ = newScope(nullptr); }

  const std::string& file() const { return file_; }
  void Error(const std::string& where, const std::string& what) const;
  void Warning(const std::string& where, const std::string& what) const;
  int errorCount() const { return errors_; }

  Scope* rootScope() const { return root_; }
  Scope* newScope(Scope* parent);
  Scope* currentScope() const { return current_; }
  void SetCurrentScope(Scope* scope) { current_ = scope; }
  void RegisterId(Scope* scope, const std::string& id, GameObject& object, const std::string& where);

  // A reference by id, resolved once every object of the build exists.
  void AddFixup(const std::string& id, std::string where, std::function<void(Object*)> apply);
  // Reference to an object outside the build (copies only).
  void AddExternalFixup(int index, std::string where, std::function<void(Object*)> apply);
  void ResolveFixups();

  // Writing (copies): ids for the objects inside, indices for the ones outside.
  std::string IdFor(const GameObject& object) const;
  void SetWriteId(const GameObject& object, std::string id) { writeIds_[&object] = std::move(id); }
  int ExternalIndex(Object* object);
  void SetExternals(std::vector<Object*> externals) { externals_ = std::move(externals); }
  std::vector<Object*> TakeExternals() { return std::move(externals_); }

 private:
  struct Fixup {
    Scope* scope;
    std::string id;
    int external;
    std::string where;
    std::function<void(Object*)> apply;
  };
  std::string file_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  Scope* root_ = nullptr;
  Scope* current_ = nullptr;
  std::vector<Fixup> fixups_;
  std::map<const GameObject*, std::string> writeIds_;
  std::vector<Object*> externals_;
  mutable int errors_ = 0;
};

}  // namespace engine
