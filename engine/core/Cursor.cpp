/*
 * Two process-wide flags hold the cursor state that is wanted; setting one touches no real window.
 */
#include "engine/core/Cursor.h"

namespace engine {

namespace {
bool g_visible = true;
bool g_confined = false;
}  // namespace

bool Cursor::visible() { return g_visible; }
void Cursor::SetVisible(bool visible) { g_visible = visible; }
bool Cursor::confined() { return g_confined; }
void Cursor::SetConfined(bool confined) { g_confined = confined; }

}  // namespace engine
