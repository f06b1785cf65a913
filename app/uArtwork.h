#pragma once
// Pictures the program draws itself: the logo of the splash window and the
// about box, and the tool bar images where the icon theme has none.
#include <QIcon>
#include <QPixmap>
#include <QString>

// The 400 x 300 logo.
QPixmap DrawLogo();

// Tool bar images by name: "open", "close", "exit", "hex", "dump",
// "options", "website", "tip", "about". The desktop's icon theme is asked
// first; a drawn image stands in when it has none.
QIcon ToolIcon(const QString &name);
// The drawn image alone.
QIcon DrawnToolIcon(const QString &name);
