/*
 * Converts the sounds of a block to files and writes them under a name the user picks. The first
 * sound is converted before the dialog opens, because its extension shapes the offered name and
 * the filter; a failure there is reported without asking anything.
 */
#include "uSoundSaver.h"

#include "uBinarySaver.h"
#include "uDecoder.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uSafeFileWriter.h"
#include "uSoundExport.h"

#include <QDir>
#include <QFileInfo>

int TSoundSaver::KindNumber() const
{
    return dkSound;
}

QString TSoundSaver::ButtonCaptionFormat(TBlock &) const
{
    return QStringLiteral("Save %s");
}

void TSoundSaver::Save(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    // A null decoder gives null here as well, so it also ends in the exception, which is thrown
    // outside the try and reaches the caller.
    auto *sounds = dynamic_cast<TSoundDecoder *>(decoder);
    if (!sounds)
        throw EViewerError("The sound saver needs a sound decoder");
    const std::string file = fileName.toStdString();
    try {
        const int32_t count = sounds->GetSoundCount(file, block);
        if (count < 1)
            return;
        const TSoundFile first = SoundFileOf(*sounds, file, block, 0);
        const QString extension = QString::fromStdString(first.Extension);
        const QString title = QString::fromStdString(Format("Save %s as...", {sounds->GetDisplayName(block)}));
        // Several sounds go into numbered files beside the one chosen.
        const QString target = ChooseFileName(title, OfferedName(fileName, block, extension),
                                              QStringLiteral("Sound files (*%1);;All Files (*)").arg(extension));
        if (target.isEmpty())
            return;
        if (count == 1) {
            WriteWholeFile(target.toStdString(), first.Bytes.data(), first.Bytes.size());
            ReportSaved({target});
            return;
        }
        const QFileInfo chosen(target);
        QStringList written;
        for (int32_t n = 0; n < count; ++n) {
            const TSoundFile sound = n == 0 ? first : SoundFileOf(*sounds, file, block, n);
            // Numbers start at 0 and have four digits: with "song.wav" chosen and ".wav" as
            // extension, the third sound goes to "song.0002.wav".
            const QString name = chosen.dir().filePath(
                QStringLiteral("%1.%2%3").arg(chosen.completeBaseName()).arg(n, 4, 10, QChar('0')).arg(QString::fromStdString(sound.Extension)));
            WriteWholeFile(name.toStdString(), sound.Bytes.data(), sound.Bytes.size());
            written.append(name);
        }
        ReportSaved(written, QString::fromStdString(Format("%d sounds", {count})));
    } catch (const EDelvorinError &e) {
        // When a later sound fails, the files written before it stay and ReportSaved is not
        // reached.
        ReportError(QString::fromStdString(e.what()));
    }
}
