#pragma once

#include <optional>
#include <vector>

#include "engine/locale/Locale.h"
#include "engine/locale/StartupLocaleSelector.h"

// The consoles' link of the startup chain: it never picks a language.
class ConsoleLocaleSelector final : public engine::StartupLocaleSelector {
 public:
  std::optional<engine::Locale> GetStartupLocale(const std::vector<engine::Locale>& availableLocales) override;
};
