#pragma once
// The options of a text search, copied between a window and its find and
// replace dialogs (the text viewer's and the script editor's).
#include <QString>

struct TSearchInfo {
    bool CaseSensitive = false;
    bool WholeWordsOnly = false;
    bool RegularExpressions = false;  // kept and shown; no search uses it
    bool Backward = false;
    bool SelectedOnly = false;
    bool EntireScope = false;         // start at the scope's edge, not at the caret
    bool PromptOnReplace = true;
    bool ReplaceAll = false;          // the replace dialog closed with "Replace &All"
    QString TextToFind;
    QString ReplaceWith;

    bool operator==(const TSearchInfo &) const = default;
};
