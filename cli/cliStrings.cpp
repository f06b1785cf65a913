// delvorin-cli strings: every text of a game with its place, as TSV or as a
// PO file for translators' tools.
#include "cliArgs.h"
#include "cliCommands.h"
#include "cliSession.h"
#include "uFileKinds.h"
#include "uGameTextFiles.h"
#include "uGameTexts.h"
#include "uTextFileWriter.h"

#include <memory>
#include <ostream>

namespace {

// Called before any file is opened, so a wrong format is reported before an output file is begun.
TGameTextFormat formatOf(const TCliArgs &args)
{
    const std::string format = args.Value("--format").value_or("tsv");
    if (format == "tsv")
        return TGameTextFormat::Tsv;
    if (format == "po")
        return TGameTextFormat::Po;
    throw ECliUsage("--format takes tsv or po, not \"" + format + "\"");
}

// Lines to standard output, as UTF-8, in large writes.
class TStandardOutput {
public:
    // Collects converted lines and hands them on once 64 KiB are reached. The destructor writes
    // the remainder, so the stream must still exist when this object goes.
    explicit TStandardOutput(std::ostream &out) : out_(out) {}
    ~TStandardOutput() { flush(); }
    void WriteLine(std::string_view latin1)
    {
        AppendLatin1AsUtf8(buffer_, latin1);
        buffer_ += '\n';
        // Checked after a whole line was added, so the buffer can exceed the limit by part of a
        // line and a piece always ends at a line break.
        if (buffer_.size() >= kBufferBytes)
            flush();
    }

private:
    static constexpr size_t kBufferBytes = 64 * 1024;
    void flush()
    {
        out_.write(buffer_.data(), std::streamsize(buffer_.size()));
        buffer_.clear();
    }
    std::ostream &out_;
    std::string buffer_;
};

} // namespace

int RunStringsCommand(const std::vector<std::string> &words, TCliIO &io)
{
    TCliArgs args(words, {}, {"-o", "--output", "--format", "--game-version"});
    if (args.Positional().empty())
        throw ECliUsage("missing FILE");
    const TGameTextFormat format = formatOf(args);
    // When both spellings are given, -o wins.
    const auto output = args.Value("-o") ? args.Value("-o") : args.Value("--output");
    if (output && output->empty())
        throw ECliUsage("-o needs a file name");

    // A file written in full or not at all.
    std::unique_ptr<TTextFileWriter> file;
    // Just one of the two targets is created. The sinks refer to these local pointers, so the
    // pointers must stay in place for as long as the writer is used.
    std::unique_ptr<TStandardOutput> standard;
    TGameTextWriter::TLineSink write;
    if (output) {
        file = std::make_unique<TTextFileWriter>(*output);
        write = [&file](std::string_view line) { file->WriteLine(line); };
    } else {
        standard = std::make_unique<TStandardOutput>(io.Out);
        write = [&standard](std::string_view line) { standard->WriteLine(line); };
    }
    TGameTextWriter writer(format, FileNameOf(args.Positional()[0]), write);
    // Done once ahead of the loop: the texts of all the files go into one output, which is named
    // after the first of them.
    writer.Begin();
    for (const std::string &fileName : args.Positional()) {
        // Each file gets its own session, which ends with its round, so only one game file's tree
        // is held at a time.
        TCliSession session(fileName, io.Err);
        session.ApplyGameVersion(args);
        TGameTexts texts(TDecoderContext{session.Files(), session.Analyzer(), session.Log()});
        int64_t count = 0;
        texts.Collect(session.FileName(), nullptr, [&](const TGameText &text) {
            writer.Write(text);
            ++count;
        });
        // An index file's room names come with the resource files it indexes.
        if (count == 0)
            session.Log().Warning("no texts in " + fileName);
    }
    // Reached only when all files were read. An exception before this point leaves the output
    // uncommitted.
    if (file)
        file->Commit();
    return 0;
}
