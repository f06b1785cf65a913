#pragma once
// What the viewer windows and savers reach outside themselves: the log, the
// "Allow Multiple Open Blocks" setting and the window their dialogs belong
// to. Given by whoever creates the viewer registry (the system object, or a
// test), so that the viewers need no global.
#include <functional>

class QWidget;
class TLogger;

struct TViewerEnvironment {
    // Where load and save failures go; none: they are dropped.
    const TLogger *Log = nullptr;
    // Whether a viewer keeps the panes of other blocks when it shows a new
    // one; on when not given.
    std::function<bool()> MultipleBlocks;
    // Parent of the save dialogs (the main window); none is allowed.
    QWidget *DialogParent = nullptr;

    bool AllowMultipleBlocks() const { return !MultipleBlocks || MultipleBlocks(); }
};
