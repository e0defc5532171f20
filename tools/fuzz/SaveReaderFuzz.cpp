// Feeds arbitrary bytes to the save and settings readers. Whatever they accept must write back
// as a document they read again, and one more round must change nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/LogLevel.h"
#include "foundation/Model/GameSaveData.h"
#include "foundation/Model/SettingsData.h"

namespace {

template <class Document>
void roundTrip(std::string_view text) {
  std::string error;
  std::optional<Document> read = Document::FromJson(text, &error);
  if (!read) return;
  const std::string written = read->ToJson();
  std::optional<Document> again = Document::FromJson(written, &error);
  if (!again) {
    engine::Log::Error("Our own document does not read back: " + error + "\n" + written);
    std::abort();
  }
  const std::string rewritten = again->ToJson();
  std::optional<Document> third = Document::FromJson(rewritten, &error);
  if (!third || third->ToJson() != rewritten) {
    engine::Log::Error("A read-back document changed on the next round:\n" + rewritten);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // The readers warn about every repaired field; only the failures matter here.
  engine::Log::SetLevel(engine::LogLevel::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  roundTrip<GameSaveData>(text);
  roundTrip<SettingsData>(text);
  return 0;
}
