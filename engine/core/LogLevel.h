/*
 * Severities in rising order, so Log::Write can filter with <.
 */
#pragma once

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

}  // namespace engine
