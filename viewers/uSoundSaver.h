#pragma once
// Saves a sound block as export writes it: sampled sound as a 16-bit PCM
// WAV file, a sequence as a MIDI file, a bundle's wave file as it is; a
// block of several sounds saves each into a chosen folder.
#include "uBaseSaver.h"

class TSoundSaver : public TBaseSaver {
public:
    using TBaseSaver::TBaseSaver;
    // The decoder must be a sound decoder.
    void Save(const QString &fileName, TBlock &block, TDecoder *decoder) override;
    int KindNumber() const override;
    QString ButtonCaptionFormat(TBlock &block) const override;
};
