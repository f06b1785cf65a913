#pragma once
// What the viewer windows and savers reach outside themselves: the log, the
// "Allow Multiple Open Blocks" setting and the window their dialogs belong
// to. Given by whoever creates the viewer registry (the system object, or a
// test), so that the viewers need no global.
#include "uBlockNames.h"

#include <QString>

#include <functional>

class QWidget;
class TLogger;
class TSCUMMFileHandler;

struct TViewerEnvironment {
    // Where load and save failures go; none: they are dropped.
    const TLogger *Log = nullptr;
    // Whether a viewer keeps the panes of other blocks when it shows a new
    // one; on when not given.
    std::function<bool()> MultipleBlocks;
    // Parent of the save dialogs (the main window); none is allowed.
    QWidget *DialogParent = nullptr;
    // The open files, for what a viewer needs of a file itself (the hex
    // viewer shows the stored bytes with the file's key); none is allowed.
    const TSCUMMFileHandler *Files = nullptr;
    // Tells the user that a piece of work is done ("Saved ..."): the main
    // window's status line; none is allowed.
    std::function<void(const QString &message)> ReportDone;
    // What a block of an open file is to the game, for tabs and offered
    // file names; the block by itself (its tag and offset) when not given.
    std::function<TBlockIdentity(const QString &fileName, const TBlock &block)> Identify;

    bool AllowMultipleBlocks() const { return !MultipleBlocks || MultipleBlocks(); }
    TBlockIdentity IdentityOf(const QString &fileName, const TBlock &block) const
    {
        return Identify ? Identify(fileName, block) : IdentifyBlock(block);
    }
};
