#pragma once
// Searching and replacing in a text editor with the options of a
// TSearchInfo, the way the find and replace dialogs promise:
// - the scope is the selection when "selected only" is set and something is
//   selected, else the whole text;
// - in the selection the search runs from its start (or, backward, from its
//   end); in the whole text from the caret unless "entire scope" is set;
// - a match is selected with the caret at its far end for a forward search
//   and at its start for a backward one, so that searching again goes on.
#include "uSearchInfo.h"

#include <functional>

class QsciScintilla;

// Selects the next match and returns true; false (selection untouched)
// when there is none or nothing to find.
bool SearchEditor(QsciScintilla &editor, const TSearchInfo &info);

// After a search found nothing: the selection collapses to its start for a
// backward search, to its end for a forward one, with the caret there.
void CollapseSelection(QsciScintilla &editor, bool backward);

enum class TReplaceAnswer { Yes, No, Cancel, All };
// Asked before a replacement when "prompt on replace" is set; the match is
// selected meanwhile.
using TReplacePrompt = std::function<TReplaceAnswer()>;

// Replaces the next match, or every match in the scope when "replace all"
// is set, as one undoable step; returns the number replaced. A replacement
// that contains the text found is not searched again.
int ReplaceInEditor(QsciScintilla &editor, const TSearchInfo &info, const TReplacePrompt &prompt = {});
