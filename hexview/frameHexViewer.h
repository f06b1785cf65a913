#pragma once
// One pane of the hex viewer: a block of a file shown with the hex control,
// the XOR value list and the numbers at the caret.
#include "compHexViewer.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class TMemoryMappedFileStream;

class TfrmeHexViewer : public QWidget {
    Q_OBJECT
public:
    explicit TfrmeHexViewer(QWidget *parent = nullptr);
    ~TfrmeHexViewer() override;

    // Maps the whole file and shows blockSize bytes from blockOffset with the
    // XOR value xorKey. The part of the block that lies beyond the end of the
    // file is left out (warning gets the reason); a block that starts outside
    // the file cannot be shown: false, with the reason in error.
    bool Load(const QString &fileName, qint64 blockOffset, qint64 blockSize, uint8_t xorKey, QString *error = nullptr,
              QString *warning = nullptr);
    // Forgets the bytes and closes the mapped view.
    void Unload();

    TDVHexViewer *HexViewer() const { return hexViewer_; }
    QComboBox *XorList() const { return cbXOR_; }
    const QString &FileName() const { return fileName_; }
    qint64 BlockOffset() const { return blockOffset_; }
    // The bytes shown: the block, or the part of it inside the file.
    qint64 BlockSize() const { return hexViewer_->DataSize(); }

    uint8_t XorValue() const { return hexViewer_->XORVal(); }
    // Selects the list entry, which sets the control's XOR value.
    void SetXorValue(uint8_t value);
    bool BigEndian() const { return bigEndian_; }
    void SetBigEndian(bool value);
    bool Signed() const { return signed_; }
    void SetSigned(bool value);

    // Reads the numbers at the caret again.
    void RefreshResults();
    QString HexLine() const;
    QString DecimalLine() const;
    QString BinaryLine() const;
    QString FloatLine() const;

signals:
    // The result lines changed (caret, XOR value, byte order, signedness).
    void ResultsChanged();

private:
    void xorChosen(int index);

    TDVHexViewer *hexViewer_ = nullptr;
    QComboBox *cbXOR_ = nullptr;
    QLabel *lbHexValue_ = nullptr;
    QLabel *lbDecimalValue_ = nullptr;
    QLabel *lbBinaryValue_ = nullptr;
    QLabel *lbFloatValue_ = nullptr;

    std::unique_ptr<TMemoryMappedFileStream> view_;
    QString fileName_;
    qint64 blockOffset_ = 0;
    bool bigEndian_ = false;
    bool signed_ = true;
};
