#pragma once

#include <QIcon>
#include <QPixmap>

namespace kestrel {

// Kestrel's built-in picture `number` (res/bitmaps/<number>.bmp) with its
// pure white pixels transparent, as the program's icons are drawn; a null
// pixmap (or icon) for an unknown number or an unreadable picture.
QPixmap ResourcePixmap(int number);
QIcon ResourceIcon(int number);

}  // namespace kestrel
