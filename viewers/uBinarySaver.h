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
