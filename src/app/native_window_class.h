#pragma once

#include <string_view>

class QWidget;

namespace kestrel {

// Gives the native top-level window of `window` the window class
// `className` (on X11 both parts of WM_CLASS), so that other programs, and
// Kestrel's own window discovery, can tell it apart. Call it before the
// window is shown, after its window flags are set (changing them makes a new
// native window). False where the window system has no such class (the
// offscreen platform) or the class could not be set.
bool SetNativeWindowClass(QWidget& window, std::string_view className);

}  // namespace kestrel
