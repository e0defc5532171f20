#pragma once

namespace Velmora {

// The two layouts of the on-screen controls: both sticks and the menu button, or the menu
// button's region alone taking every touch.
enum class TouchControllerMode { Default = 0, FullScreenButton = 1 };

}  // namespace Velmora
