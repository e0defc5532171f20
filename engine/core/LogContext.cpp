// The Log overloads that name an object; kept apart so the log itself needs no scene types.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// The view points into the object's own name, so it only has to last for the Write call. A null
// object gives an empty context, and Write then leaves out the "(on ...)" part.
std::string_view nameOf(const GameObject* object) { return object ? std::string_view(object->name) : std::string_view(); }
}  // namespace

void Log::Info(std::string_view message, const GameObject* context) { Write(LogLevel::Info, message, nameOf(context)); }
void Log::Warning(std::string_view message, const GameObject* context) { Write(LogLevel::Warning, message, nameOf(context)); }
void Log::Error(std::string_view message, const GameObject* context) { Write(LogLevel::Error, message, nameOf(context)); }
// A component is logged under its owner's name, by way of the GameObject overloads; a null
// component becomes a null object.
void Log::Info(std::string_view message, const Component* context) { Info(message, context ? &context->gameObject() : nullptr); }
void Log::Warning(std::string_view message, const Component* context) { Warning(message, context ? &context->gameObject() : nullptr); }
void Log::Error(std::string_view message, const Component* context) { Error(message, context ? &context->gameObject() : nullptr); }

}  // namespace engine
