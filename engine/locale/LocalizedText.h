#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/RoutineHandle.h"
#include "engine/locale/LocalizedString.h"

namespace engine {

class Routine;

// Keeps the Text on the same object showing one localized entry: looked up when enabled, when
// the entry or its arguments change, and again whenever the selected language changes.
class LocalizedText : public Component {
 public:
  void Fields(FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;

  const LocalizedString& StringReference() const { return string_; }
  // Swaps the whole reference (table, entry and arguments) and looks it up again.
  void SetStringReference(LocalizedString value);
  void SetEntry(std::string table, std::string entry);
  void SetArguments(std::vector<std::string> arguments);
  // Looks the entry up again; the text changes once the lookup completes.
  void RefreshString();

  // The last text the lookup gave (empty before the first one completes).
  const std::string& CurrentText() const { return current_; }
  // Raised with each text the lookup gives, after the Text has it.
  Event<const std::string&>& StringChanged() { return stringChanged_; }

 private:
  Routine lookUp(LocalizedString reference);

  LocalizedString string_;
  std::string current_;
  Event<const std::string&> stringChanged_;
  Subscription localeChanged_;
  RoutineHandle pending_;
  bool warnedNoText_ = false;
};

}  // namespace engine
