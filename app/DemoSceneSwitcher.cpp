/*
 * Starts a coroutine that waits out a delay and then asks for the next scene; both values are
 * exposed as fields under their own names.
 */
#include "app/DemoSceneSwitcher.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/SceneManager.h"

ENGINE_REGISTER_COMPONENT(DemoSceneSwitcher);

void DemoSceneSwitcher::Fields(engine::FieldIO& io) {
  io.Field("nextScene", nextScene);
  io.Field("waitSeconds", waitSeconds);
}

void DemoSceneSwitcher::Start() { StartCoroutine(waitThenLoad()); }

engine::Routine DemoSceneSwitcher::waitThenLoad() {
  co_await engine::WaitForSeconds{waitSeconds};
  engine::SceneManager::Get().LoadScene(nextScene);
}
