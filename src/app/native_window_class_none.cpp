#include "app/native_window_class.h"

namespace kestrel {

// Built without the X11 desktop: no window system here names classes.
bool SetNativeWindowClass(QWidget&, std::string_view) {
  return false;
}

}  // namespace kestrel
