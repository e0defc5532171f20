/*
 * Looks up a localized string in a coroutine and shows it in the Text on the same object.
 * Enabling, a changed reference and a changed locale all lead to RefreshString, which replaces the
 * running lookup with a new one. When a lookup completes, lookUp updates current_, then the Text,
 * then the listeners.
 */
#include "engine/locale/LocalizedText.h"

#include <functional>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/text/Text.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LocalizedText);

void LocalizedText::Fields(FieldIO& io) {
  io.Field("table", string_.table);
  io.Field("entry", string_.entry);
}

void LocalizedText::OnEnable() {
  // Held only while enabled; the refresh below catches up with a locale change that came in
  // between.
  localeChanged_ = Subscription(LocalizationSettings::Instance().SelectedLocaleChanged(),
                                std::function<void(const Locale&)>([this](const Locale&) { RefreshString(); }));
  RefreshString();
}

void LocalizedText::OnDisable() {
  localeChanged_.Reset();
  pending_ = {};  // the engine stops this component's routines with it
}

void LocalizedText::SetStringReference(LocalizedString value) {
  string_ = std::move(value);
  RefreshString();
}

void LocalizedText::SetEntry(std::string table, std::string entry) {
  string_.table = std::move(table);
  string_.entry = std::move(entry);
  RefreshString();
}

void LocalizedText::SetArguments(std::vector<std::string> arguments) {
  string_.arguments = std::move(arguments);
  RefreshString();
}

void LocalizedText::RefreshString() {
  // Looked up again once enabled.
  if (!isActiveAndEnabled() || destroyRequested()) return;
  if (string_.IsEmpty()) return;
  // Only the newest lookup may write: an older one finishing late would show a stale language.
  if (pending_) StopCoroutine(pending_);
  pending_ = {};
  pending_ = StartCoroutine(lookUp(string_));
}

// Takes the reference by value, so the coroutine keeps its own copy while suspended, even if
// string_ is changed.
Routine LocalizedText::lookUp(LocalizedString reference) {
  auto lookup = reference.GetLocalizedStringAsync();
  co_await lookup;
  std::string value = lookup.Get();
  // Cleared before the listeners run, so one that calls RefreshString does not stop the routine it
  // is being called from.
  pending_ = {};
  current_ = value;
  if (Text* text = GetComponent<Text>()) {
    text->SetText(value);
  } else if (!warnedNoText_) {
    // Warns once per component; the event is still raised without a Text.
    warnedNoText_ = true;
    Log::Warning("LocalizedText on \"" + gameObject().name + "\": no Text on the object to show \"" + reference.table +
                 "/" + reference.entry + "\"");
  }
  stringChanged_.Invoke(current_);
}

}  // namespace engine
