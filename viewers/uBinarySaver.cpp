#include "uLogger.h"
#include "uBinarySaver.h"

#include "uDecoder.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uSafeFileWriter.h"
#include "uStreams.h"

namespace {

bool forbiddenInFileName(char c)
{
    const auto code = static_cast<unsigned char>(c);
    if (code < 32)
        return true;
    switch (c) {
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|': return true;
    default: return false;
    }
}

} // namespace

QString OfferedSaveName(const TBlock &block)
{
    std::string name = !block.Name.empty() ? block.Name : (block.Spec ? block.Spec->Tag : std::string());
    for (char &c : name)
        if (forbiddenInFileName(c))
            c = '_';
    return QString::fromStdString(name);
}

int TBinarySaver::KindNumber() const
{
    return dkBinary;
}

QString TBinarySaver::ButtonCaptionFormat(TBlock &) const
{
    return QStringLiteral("Save %s");
}

QString TBinarySaver::FileFilter()
{
    // Offered names carry no extension, so the one filter takes every file.
    return QStringLiteral("All Files (*)");
}

void TBinarySaver::Save(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    auto *binary = dynamic_cast<TBinaryDecoder *>(decoder);
    if (!binary)
        throw EViewerError("The binary saver needs a binary decoder");
    const QString title =
        QString::fromStdString(Format("Save %s as...", {binary->GetDisplayName(block)}));
    const QString target = ChooseFileName(title, OfferedSaveName(block), FileFilter());
    if (target.isEmpty())
        return;

    // Written to a temporary file that replaces the target only when the
    // whole entry is decoded: a failure half-way leaves no half file.
    TSafeFileStream output(target.toStdString());
    try {
        binary->Decode(fileName.toStdString(), block, output);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return;
    }
    output.Commit();
}
