/*
 * Redraws a localized message through a chain of asynchronous steps: enabling or an event calls
 * updateText, which starts a redraw coroutine that fetches the string, waits for the glyph sets
 * and writes the result. Several redraws can be waiting at once, and a counter decides which of
 * them may write. The sprite set loads on a path of its own, and the message does not wait for it.
 */
#include "ui/SetTextSpritesOnActivate.h"

#include <functional>

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Routine.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/text/SpriteSet.h"
#include "engine/text/Text.h"
#include "foundation/Util/InputConsts.h"
#include "ui/ControllerSpriteMap.h"
#include "ui/TextControllerSpriteUtil.h"

ENGINE_REGISTER_COMPONENT(SetTextSpritesOnActivate);

void SetTextSpritesOnActivate::Fields(engine::FieldIO& io) {
  io.Field("spriteAsset", spriteAsset);
  io.Field("messageString", messageString);
}

void SetTextSpritesOnActivate::Awake() {
  ControllerSpriteMap::IsLoaded();  // starts the glyph sets loading, if nothing has yet
  textElement_ = GetComponent<engine::Text>();
  // A sprite set already on the text wins over the address in spriteAsset.
  if (textElement_ && !textElement_->spriteSet() && !spriteAsset.empty()) StartCoroutine(loadSprites());
  messageChanged_ = engine::Subscription(engine::LocalizationSettings::Instance().SelectedLocaleChanged(),
                                         std::function<void(const engine::Locale&)>([this](const engine::Locale&) {
                                           updateText();
                                         }));
}

void SetTextSpritesOnActivate::Start() {
  engine::InputSystem* input = engine::InputSystem::Get();
  engine::InputPlayer* player = input ? input->GetPlayer(InputConsts::Player::Player0) : nullptr;
  if (!player) return;
  controllerChanged_ = engine::Subscription(player->lastActiveControllerChanged(),
                                            std::function<void(engine::InputPlayer&, engine::Controller&)>(
                                                [this](engine::InputPlayer&, engine::Controller&) { updateText(); }));
}

void SetTextSpritesOnActivate::OnEnable() { updateText(); }

void SetTextSpritesOnActivate::OnDestroy() {
  messageChanged_.Reset();
  // The input system may have gone first, its events with it.
  if (engine::InputSystem::Get()) {
    controllerChanged_.Reset();
  } else {
    controllerChanged_.Release();
  }
}

void SetTextSpritesOnActivate::updateText() {
  // The language and controller events can arrive while this is disabled. They are dropped here,
  // because OnEnable draws the message again anyway.
  if (!isActiveAndEnabled() || destroyRequested() || messageString.IsEmpty()) return;
  // Raising the counter makes the redraws still waiting stale: if 4 waits when 5 starts, 4 later
  // finds request_ at 5 and leaves without writing.
  StartCoroutine(redraw(++request_));
}

engine::Routine SetTextSpritesOnActivate::redraw(unsigned long long request) {
  const std::string message = co_await messageString.GetLocalizedStringAsync();
  // Drawn once the glyph sets are in: drawn before, the text would name elements until some
  // later change drew it again.
  if (!ControllerSpriteMap::IsLoaded()) co_await engine::WaitUntil{[] { return ControllerSpriteMap::IsLoaded(); }};
  // Checked after both waits, since a newer request can start during either of them.
  if (request != request_) co_return;
  if (engine::Text* text = textElement_.get()) text->SetText(TextControllerSpriteUtil::GetSpritedString(message));
}

engine::Routine SetTextSpritesOnActivate::loadSprites() {
  engine::AssetLoadResult<engine::SpriteSet> loaded = co_await engine::Assets::LoadAssetAsync<engine::SpriteSet>(spriteAsset);
  engine::Text* text = textElement_.get();
  // Tested again after the load: the text may be gone by now, or may have been given another set
  // meanwhile.
  if (text && loaded.asset && !text->spriteSet()) text->SetSpriteSet(loaded.asset);
}
