#include "uGameTextFiles.h"

#include "uGameTextForm.h"

namespace {

// A C string's inside as PO files write it.
void appendPoQuoted(std::string &out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
}

void appendNumber(std::string &out, int64_t value)
{
    out += std::to_string(value);
}

} // namespace

TGameTextWriter::TGameTextWriter(TGameTextFormat format, const std::string &project, TLineSink write)
    : format_(format), project_(project), write_(std::move(write))
{
}

void TGameTextWriter::Begin()
{
    if (format_ == TGameTextFormat::Tsv) {
        write_("file\troom\tresource\tblock\toffset\tkind\ttext");
        return;
    }
    write_("msgid \"\"");
    write_("msgstr \"\"");
    // Quoted as PO strings are: the project's name may hold a quote.
    line_.clear();
    appendPoQuoted(line_, "Project-Id-Version: " + GameTextForm(project_));
    line_.insert(line_.size() - 1, "\\n");
    write_(line_);
    for (const char *field : {"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE", "Last-Translator: FULL NAME <EMAIL@ADDRESS>",
                              "Language-Team: LANGUAGE <LL@li.org>", "Language: ", "MIME-Version: 1.0",
                              "Content-Type: text/plain; charset=UTF-8", "Content-Transfer-Encoding: 8bit"})
        write_(std::string("\"") + field + "\\n\"");
}

void TGameTextWriter::Write(const TGameText &text)
{
    if (format_ == TGameTextFormat::Tsv)
        tsv(text);
    else
        po(text);
}

namespace {

// What comes before each field of a place: in words for PO contexts, tabs
// for TSV columns (where an unknown room is an empty column).
struct TPlaceWords {
    const char *Room, *Resource, *Block, *Offset;
    bool EmptyRoom;
};
constexpr TPlaceWords kInWords{" room ", " ", " block ", " offset ", false};
constexpr TPlaceWords kColumns{"\t", "\t", "\t", "\t", true};

// The names are made safe as the texts are, so that no field holds a tab or
// a line end.
void appendPlace(std::string &out, const TGameText &text, const TPlaceWords &words)
{
    out += GameTextForm(text.File);
    if (text.Room >= 0 || words.EmptyRoom)
        out += words.Room;
    if (text.Room >= 0)
        appendNumber(out, text.Room);
    out += words.Resource;
    out += GameTextForm(text.Resource);
    out += words.Block;
    appendNumber(out, text.Block);
    out += words.Offset;
    appendNumber(out, text.Offset);
}

} // namespace

std::string TGameTextWriter::Place(const TGameText &text)
{
    std::string place;
    appendPlace(place, text, kInWords);
    return place;
}

void TGameTextWriter::tsv(const TGameText &text)
{
    line_.clear();
    appendPlace(line_, text, kColumns);
    line_ += '\t';
    line_ += GameTextForm(text.Kind);
    line_ += '\t';
    line_ += text.Text;
    write_(line_);
}

void TGameTextWriter::po(const TGameText &text)
{
    if (text.Text.empty())
        return;
    write_("");
    line_ = "#. ";
    line_ += GameTextForm(text.Kind);
    write_(line_);
    line_ = "#: ";
    line_ += GameTextForm(text.File);
    line_ += ':';
    appendNumber(line_, text.Block);
    write_(line_);
    line_ = "msgctxt ";
    appendPoQuoted(line_, Place(text));
    write_(line_);
    line_ = "msgid ";
    appendPoQuoted(line_, text.Text);
    write_(line_);
    write_("msgstr \"\"");
}
