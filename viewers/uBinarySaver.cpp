#include "uLogger.h"
#include "uBinarySaver.h"

#include "uDecoder.h"
#include "uErrors.h"
#include "uBlockNames.h"
#include "uFormat.h"
#include "uSafeFileWriter.h"
#include "uStreams.h"

namespace {

// Bytes of no known kind.
constexpr const char *kPlainBytesExtension = ".bin";

} // namespace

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
    std::string extension = binary->GetFileExtension(fileName.toStdString(), block);
    if (extension.empty() && IdentifyBlock(block).EntryName.empty())
        extension = kPlainBytesExtension;
    const QString target = ChooseFileName(title, OfferedName(fileName, block, QString::fromStdString(extension)),
                                          FileFilter());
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
    ReportSaved({target});
}
