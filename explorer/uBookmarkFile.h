#pragma once
// Bookmark files: small INI files that remember a block of a game file by
// the file's path, the block's offset and its type tag; and the two
// commands that write one for the focused block and jump back to it.
#include "uDVTypes.h"

#include <QString>

#include <functional>

class TframeExplorer;
class TStatus;

inline constexpr const char *kBookmarkSection = "DelvorinBookMark";
inline constexpr const char *kBookmarkExtension = ".dvm";

struct TBookmark {
    QString FileName;  // empty: not a bookmark file
    int Offset = -1;   // -1: no offset
    QString Type;      // trimmed, so "SOU " reads as "SOU"
};

TBookmark ReadBookmark(const QString &path);
// Creates or updates the file: FileName, Offset and Type in section
// "DelvorinBookMark" (other lines of an existing file stay).
void WriteBookmark(const QString &path, const QString &gameFile, const TBlock &block);
// Writes the focused block of the explorer's active file; false without one.
bool SaveFocusedBlockAsBookmark(const QString &path, const TframeExplorer &explorer);

// What jumping to a bookmark needs from the program.
struct TBookmarkJump {
    // Opens the game file, or activates its page when it is open; reports
    // its own failure.
    std::function<bool(const QString &fileName)> OpenFile;
    // An error box.
    std::function<void(const QString &message)> ShowError;
    TframeExplorer &Explorer;
    TStatus &Status;
};

// Opens the bookmarked file and focuses the bookmarked block. A file that
// is no bookmark is reported; true when a block was focused.
bool JumpToBookmark(const QString &path, const TBookmarkJump &jump);
