#pragma once
// Saves the bytes a binary decoder makes of a block (a decompressed bundle
// entry, say) to a file of the user's choice.
#include "uBaseSaver.h"

#include <string>

class TBinarySaver : public TBaseSaver {
public:
    using TBaseSaver::TBaseSaver;

    // The decoder must be a binary decoder. Nothing is written when the user
    // cancels; when decoding fails the failure is logged and the target is
    // left as it was (no partly written file).
    void Save(const QString &fileName, TBlock &block, TDecoder *decoder) override;
    int KindNumber() const override;
    QString ButtonCaptionFormat(TBlock &block) const override;

    // The filter of the save dialog.
    static QString FileFilter();
};

// The name a block of the game file is offered under: a bundle entry's name,
// the game file's name for a block at its start, else its tag and
// identification; with the extension given (".avi"), unless the name ends
// with it already. Codes 0-31, the double quote and * / : < > ? \ | become
// underscores.
QString OfferedSaveName(const TBlock &block, const QString &extension = QString(),
                        const QString &gameFileName = QString());
