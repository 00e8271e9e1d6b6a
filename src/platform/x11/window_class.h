// Naming a window's class for another toolkit's window (Qt's), on that
// toolkit's own connection. No XCB header here: the connection stays opaque.
#pragma once

#include <string>
#include <string_view>

#include "platform/window_id.h"

struct xcb_connection_t;

namespace kestrel::x11 {

// The bytes of an ICCCM WM_CLASS value: instance and class, each ended by a
// NUL ("libBRDlg\0libBRDlg\0").
std::string WmClassValue(std::string_view instance, std::string_view className);

// Sets the WM_CLASS property (ICCCM 4.1.2.5) of `window`. Send it on the
// connection that made the window, before the window is mapped: requests of
// one connection reach the server in order, so the property is in place when
// the window manager first looks. False when there is no connection or it has
// failed, or a name holds a NUL; an X error (a window that has gone) arrives
// later on that connection, as its other errors do.
bool SetWindowClass(xcb_connection_t* connection, WindowId window, std::string_view instance,
                    std::string_view className);

}  // namespace kestrel::x11
