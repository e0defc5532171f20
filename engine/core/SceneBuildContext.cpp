/*
 * Collects references while objects are being built and connects them afterwards. Ids are
 * registered per scope, and each reference is stored as a fixup together with the scope that was
 * current when it was added. ResolveFixups must run after all ids are registered; it looks up each
 * target and passes it to the fixup's callback. Errors are counted as well as logged, warnings
 * only logged.
 */
#include "engine/core/SceneBuildContext.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void SceneBuildContext::Error(const std::string& where, const std::string& what) const {
  ++errors_;
  Log::Error(file_ + ": " + (where.empty() ? "/" : where) + ": " + what);
}

void SceneBuildContext::Warning(const std::string& where, const std::string& what) const {
  Log::Warning(file_ + ": " + (where.empty() ? "/" : where) + ": " + what);
}

SceneBuildContext::Scope* SceneBuildContext::newScope(Scope* parent) {
  scopes_.push_back(std::make_unique<Scope>());
  scopes_.back()->parent = parent;
  // The first scope, made by the constructor, becomes the current one; later scopes need
  // SetCurrentScope.
  if (!current_) current_ = scopes_.back().get();
  return scopes_.back().get();
}

void SceneBuildContext::RegisterId(Scope* scope, const std::string& id, GameObject& object, const std::string& where) {
  if (!scope->ids.emplace(id, &object).second) Error(where, "duplicate object id '" + id + "'; the first one keeps it");
}

void SceneBuildContext::AddFixup(const std::string& id, std::string where, std::function<void(Object*)> apply) {
  // An external index of -1 marks a reference to be looked up by id.
  fixups_.push_back(Fixup{current_, id, -1, std::move(where), std::move(apply)});
}

void SceneBuildContext::AddExternalFixup(int index, std::string where, std::function<void(Object*)> apply) {
  fixups_.push_back(Fixup{current_, {}, index, std::move(where), std::move(apply)});
}

void SceneBuildContext::ResolveFixups() {
  // Moved out first, so a callback that adds a fixup does not disturb this loop; the new one waits
  // for the next ResolveFixups call.
  auto fixups = std::move(fixups_);
  fixups_.clear();
  for (auto& f : fixups) {
    Object* target = nullptr;
    if (f.external >= 0) {
      if (f.external < static_cast<int>(externals_.size())) target = externals_[static_cast<size_t>(f.external)];
      if (!target) continue;  // the outside object is gone; the reference stays empty
    } else {
      // Innermost scope first, so a template's own ids win over the scene's.
      for (Scope* s = f.scope; s && !target; s = s->parent) {
        auto it = s->ids.find(f.id);
        if (it != s->ids.end()) target = it->second;
      }
      if (!target) {
        Error(f.where, "no object with id '" + f.id + "'");
        continue;
      }
    }
    f.apply(target);
  }
}

std::string SceneBuildContext::IdFor(const GameObject& object) const {
  auto it = writeIds_.find(&object);
  return it == writeIds_.end() ? std::string() : it->second;
}

// Gives the same object the same index each time: with A and B listed, B returns 1 and a new C is
// appended as 2. AddExternalFixup takes such an index, so the list's order must be kept.
int SceneBuildContext::ExternalIndex(Object* object) {
  auto it = std::find(externals_.begin(), externals_.end(), object);
  if (it != externals_.end()) return static_cast<int>(it - externals_.begin());
  externals_.push_back(object);
  return static_cast<int>(externals_.size()) - 1;
}

}  // namespace engine
