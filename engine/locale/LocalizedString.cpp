/*
 * Reads and writes the table and entry names as fields, leaving the arguments to code, and hands
 * all three to the shared string database for lookup.
 */
#include "engine/locale/LocalizedString.h"

#include "engine/core/FieldIO.h"
#include "engine/locale/StringDatabase.h"

namespace engine {

void LocalizedString::Fields(FieldIO& io) {
  io.Field("table", table);
  io.Field("entry", entry);
}

Task<std::string> LocalizedString::GetLocalizedStringAsync() const {
  return StringDatabase::Instance().GetLocalizedStringAsync(table, entry, arguments);
}

}  // namespace engine
