#include <QGuiApplication>
#include <QWidget>

#include "app/native_window_class.h"
#include "platform/window_id.h"
#include "platform/x11/window_class.h"

namespace kestrel {

bool SetNativeWindowClass(QWidget& window, std::string_view className) {
  auto* x11 =
      qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return false;
  // The window is made here if it does not exist yet; it is Qt's, so the
  // property goes out on Qt's own connection, ahead of the window's mapping.
  const auto windowId = static_cast<WindowId>(window.window()->winId());
  return x11::SetWindowClass(x11->connection(), windowId, className, className);
}

}  // namespace kestrel
