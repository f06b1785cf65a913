/*
 * Rebuilds nested blocks from a flat list of statements by matching jump targets with the offsets
 * where lines start. Emit scans a range of lines, recurses into the blocks it recognises and
 * writes other lines with their jumps as they stood. A block must end inside the range being
 * scanned, so it can't reach past its parent.
 */
#include "decompilerStructure.h"

#include "uFormat.h"

namespace {

// Deeper nesting than this is written flat: real scripts stay far below it,
// and damaged ones must not exhaust the stack.
constexpr int MaxDepth = 64;

class TStructurer {
public:
    TStructurer(const std::vector<TSourceLine> &lines, uint32_t scriptEnd) : lines_(lines), end_(scriptEnd) {}

    std::vector<std::string> Run()
    {
        Emit(0, lines_.size(), 0);
        return out_;
    }

private:
    // The offset where line index i starts (the script's end past the last).
    int64_t OffsetOf(size_t i) const { return i < lines_.size() ? int64_t(lines_[i].Offset) : int64_t(end_); }

    // The index of the line starting exactly at offset within [from, to],
    // or -1.
    int64_t IndexAt(int64_t offset, size_t from, size_t to) const
    {
        // The bound is inclusive because a block may end exactly where its range does; index
        // lines_.size() stands for the script's end.
        for (size_t i = from; i <= to; ++i)
            if (OffsetOf(i) == offset)
                return int64_t(i);
        return -1;
    }

    void Write(const TSourceLine &line, int depth, const std::string &text)
    {
        const std::string indent(size_t(depth) * 2, ' ');
        for (const auto &[offset, label] : line.Labels)
            out_.push_back(Format("%.8d ", {offset}) + indent + label);
        out_.push_back(Format("%.8d ", {line.Offset}) + indent + text);
    }
    void Brace(int depth, const std::string &text)
    {
        // Nine blanks match the eight-digit offset and its space, so braces line up with the
        // statements.
        out_.push_back(std::string(9 + size_t(depth) * 2, ' ') + text);
    }

    // Writes lines [from, to) at depth.
    void Emit(size_t from, size_t to, int depth)
    {
        for (size_t i = from; i < to;) {
            const TSourceLine &line = lines_[i];
            if (line.Kind != TSourceLine::slCondition || line.Target <= line.Offset || depth >= MaxDepth) {
                Write(line, depth, line.Text);
                ++i;
                continue;
            }
            const int64_t blockEnd = IndexAt(line.Target, i + 1, to);
            // No line starts at the target, or the block would be empty: the plain jump stays.
            if (blockEnd < 0 || size_t(blockEnd) == i + 1) {
                Write(line, depth, line.Text);
                ++i;
                continue;
            }
            const size_t last = size_t(blockEnd) - 1; // the block's last statement
            const TSourceLine &closing = lines_[last];
            // A last jump back to the condition makes a loop; the closing brace replaces that
            // jump.
            if (closing.Kind == TSourceLine::slJump && closing.Target == line.Offset) {
                Write(line, depth, "while " + line.Condition.substr(3) + " {");
                Emit(i + 1, last, depth + 1);
                Brace(depth, "}");
                i = size_t(blockEnd);
                continue;
            }
            // With a condition at 10 targeting 30 and a last jump at 25 to 50, the lines before 25
            // form the if part and those from 30 up to 50 the else part.
            if (closing.Kind == TSourceLine::slJump && closing.Target > line.Target) {
                const int64_t elseEnd = IndexAt(closing.Target, size_t(blockEnd), to);
                if (elseEnd >= 0) {
                    Write(line, depth, line.Condition + " {");
                    Emit(i + 1, last, depth + 1);
                    Brace(depth, "} else {");
                    Emit(size_t(blockEnd), size_t(elseEnd), depth + 1);
                    Brace(depth, "}");
                    i = size_t(elseEnd);
                    continue;
                }
            }
            // The last statement stays in the body here, so a jump that formed no else remains
            // visible.
            Write(line, depth, line.Condition + " {");
            Emit(i + 1, size_t(blockEnd), depth + 1);
            Brace(depth, "}");
            i = size_t(blockEnd);
        }
    }

    const std::vector<TSourceLine> &lines_;
    uint32_t end_;
    std::vector<std::string> out_;
};

} // namespace

std::vector<std::string> StructuredSource(const std::vector<TSourceLine> &lines, uint32_t scriptEnd)
{
    return TStructurer(lines, scriptEnd).Run();
}
