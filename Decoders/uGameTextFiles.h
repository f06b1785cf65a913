#pragma once
// The files the texts of a game are written to, line by line:
//  - TSV: a heading line, then one line per text with the columns file,
//    room (empty when none), resource, block, offset, kind and text,
//    separated by tabs;
//  - PO (gettext): a header entry, then one entry per text: the kind as a
//    comment, "#:" the file and the block's offset, msgctxt the whole place,
//    msgid the text, msgstr empty. An empty text has nothing to translate and
//    no entry (gettext keeps the empty msgid for the header).
// The lines are 8-bit, their upper half Latin-1, as the texts are; the caller
// writes them as UTF-8 (which the PO header declares).
#include "uGameTexts.h"

#include <functional>
#include <string>
#include <string_view>

enum class TGameTextFormat { Tsv, Po };

class TGameTextWriter {
public:
    using TLineSink = std::function<void(std::string_view)>;

    // project names the texts in the PO header (the game's file).
    TGameTextWriter(TGameTextFormat format, const std::string &project, TLineSink write);

    // The heading line or header entry; once, before the texts.
    void Begin();
    void Write(const TGameText &text);

    // The place of a text in words: "scummc6.001 room 1 script 42 block
    // 84613 offset 20".
    static std::string Place(const TGameText &text);

private:
    void tsv(const TGameText &text);
    void po(const TGameText &text);

    TGameTextFormat format_;
    std::string project_;
    TLineSink write_;
    std::string line_;
};
