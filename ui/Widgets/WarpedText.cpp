/*
 * Fetches a localized message in a coroutine, writes it to the text and then moves the corners of
 * the laid-out characters so that the line follows VertexCurve. Start and every change of locale
 * go through requestMessage, which stops a lookup still under way. WarpText has to follow each
 * SetText, since it bends the characters of the current layout.
 */
#include "ui/Widgets/WarpedText.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/text/Text.h"

void WarpedText::Fields(engine::FieldIO& io) {
  io.Field("messageString", messageString);
  io.Field("VertexCurve", VertexCurve);
  io.Field("CurveScale", CurveScale);
}

void WarpedText::Awake() {
  m_TextComponent = GetComponent<engine::Text>();
  // The message changes with the language.
  messageChanged_ =
      engine::Subscription(engine::LocalizationSettings::Instance().SelectedLocaleChanged(),
                           std::function<void(const engine::Locale&)>([this](const engine::Locale&) { requestMessage(); }));
}

void WarpedText::Start() { requestMessage(); }

// The subscription's callback captures this, so it is dropped before the component goes away.
void WarpedText::OnDestroy() { messageChanged_.Reset(); }

void WarpedText::requestMessage() {
  if (messageString.IsEmpty() || destroyRequested() || !gameObject().activeInHierarchy()) return;
  // Only the newest answer may write.
  if (pending_) StopCoroutine(pending_);
  pending_ = {};
  pending_ = StartCoroutine(showMessage(messageString));
}

// The reference is taken by value, so the coroutine keeps its own copy across the wait, whatever
// happens to messageString meanwhile.
engine::Routine WarpedText::showMessage(engine::LocalizedString reference) {
  auto lookup = reference.GetLocalizedStringAsync();
  co_await lookup;
  std::string value = lookup.Get();
  pending_ = {};
  if (engine::Text* text = m_TextComponent.get()) {
    text->SetText(value);
    WarpText();
  }
}

void WarpedText::WarpText() {
  engine::Text* text = m_TextComponent.get();
  if (!text) return;
  VertexCurve.preWrapMode = engine::AnimationCurve::WrapMode::Once;
  VertexCurve.postWrapMode = engine::AnimationCurve::WrapMode::Once;
  // The corners are changed in place below, so the layout is rebuilt first; otherwise a second
  // call would bend characters that are already bent.
  text->ForceMeshUpdate();
  std::vector<engine::CharacterInfo>& characters = text->characters();
  if (characters.empty()) return;

  const float minX = text->layout().MinX();
  const float maxX = text->layout().MaxX();
  const float width = maxX - minX;
  constexpr float k_RadToDeg = 57.29577951308232f;
  constexpr float k_DegToRad = 0.017453292519943295f;

  for (engine::CharacterInfo& c : characters) {
    if (!c.isVisible) continue;
    const float midX = (c.vertices[0].x + c.vertices[2].x) * 0.5f;
    const engine::Vector2 pivot{midX, c.baseline};

    // A text one character wide has no extent to spread the curve over: it sits at its start.
    const float x0 = width > 0.0f ? (midX - minX) / width : 0.0f;
    const float x1 = x0 + 0.0001f;
    // With the default curve and a text 200 wide, a character centred 50 from the left has x0 =
    // 0.25 and is lifted by 2.
    const float y0 = VertexCurve.Evaluate(x0) * CurveScale;
    const float y1 = VertexCurve.Evaluate(x1) * CurveScale;

    // The slope comes from a second point 0.0001 further along the text: tx is that step in text
    // units, about 0.02 for a width of 200, and ty is the curve's rise over it.
    float tx = x1 * width + minX - midX;
    float ty = y1 - y0;
    const float length = std::sqrt(tx * tx + ty * ty);
    if (length > 0.00001f) {
      tx /= length;
      ty /= length;
    } else {
      tx = 0.0f;
      ty = 0.0f;
    }
    // Rounding can put the x of a unit vector just past 1.
    const float a = std::acos(std::clamp(tx, -1.0f, 1.0f)) * k_RadToDeg;
    // acos gives 0 to 180 degrees and loses the sign of ty, so a falling slope is mirrored: 30
    // degrees downward becomes 330. A level stretch becomes 360, which is no turn.
    const float angle = (ty > 0.0f ? a : 360.0f - a) * k_DegToRad;
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);

    for (engine::Vector2& v : c.vertices) {
      const float px = v.x - pivot.x;
      const float py = v.y - pivot.y;
      v.x = px * cs - py * sn + pivot.x;
      // The lift is added after the turn, so it stays vertical whatever the angle.
      v.y = px * sn + py * cs + y0 + pivot.y;
    }
  }
}

ENGINE_REGISTER_COMPONENT(WarpedText);
