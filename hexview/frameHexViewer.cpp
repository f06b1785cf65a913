/*
 * Shows a byte range of a memory-mapped file in a hex control, with an XOR list above it and four
 * number readouts for the caret below. Load maps the file, checks the range, hands the control an
 * address inside the mapping and then applies the XOR value. An XOR change travels from the list
 * through xorChosen to the control. That path, state changes signalled by the control, and the
 * byte order and sign setters all end in RefreshResults, which rewrites the readouts and emits
 * ResultsChanged.
 */
#include "frameHexViewer.h"

#include "uFormat.h"
#include "uHexValues.h"
#include "uMemoryMappedFileStream.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The value label reads "n/a" until the first refresh; plain text format keeps Qt from reading a
// value as markup.
QLabel *addResultLine(QGridLayout *grid, int row, const QString &caption, const QFont &font)
{
    auto *label = new QLabel(caption);
    auto *value = new QLabel(QStringLiteral("n/a"));
    value->setFont(font);
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    return value;
}

} // namespace

TfrmeHexViewer::TfrmeHexViewer(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto *xorRow = new QHBoxLayout;
    auto *lbXOR = new QLabel(QStringLiteral("XOR Value:"));
    cbXOR_ = new QComboBox;
    cbXOR_->setObjectName(QStringLiteral("cbXOR"));
    // Entries are added in value order, so an entry's index is the XOR value itself: index 7 reads
    // "007 (0x07)".
    for (int i = 0; i < 256; ++i)
        cbXOR_->addItem(QString::fromStdString(Format("%.3d (0x%.2x)", {i, i})));
    lbXOR->setBuddy(cbXOR_);
    xorRow->addWidget(lbXOR);
    xorRow->addWidget(cbXOR_);
    xorRow->addStretch();
    layout->addLayout(xorRow);

    hexViewer_ = new TDVHexViewer;
    hexViewer_->setObjectName(QStringLiteral("hexViewer"));
    layout->addWidget(hexViewer_, 1);

    auto *grid = new QGridLayout;
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lbHexValue_ = addResultLine(grid, 0, QStringLiteral("Hex:"), fixed);
    lbDecimalValue_ = addResultLine(grid, 1, QStringLiteral("Decimal:"), fixed);
    lbBinaryValue_ = addResultLine(grid, 2, QStringLiteral("Binary:"), fixed);
    lbFloatValue_ = addResultLine(grid, 3, QStringLiteral("Float:"), fixed);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    // Connected only after the list is filled, because adding the first entry already changes the
    // current index and would call xorChosen during construction.
    connect(cbXOR_, &QComboBox::currentIndexChanged, this, &TfrmeHexViewer::xorChosen);
    connect(hexViewer_, &TDVHexViewer::StateChanged, this, &TfrmeHexViewer::RefreshResults);
}

// The child widgets are still alive here, whereas view_ would otherwise be released before
// QWidget's destructor deletes them.
TfrmeHexViewer::~TfrmeHexViewer()
{
    Unload();
}

bool TfrmeHexViewer::Load(const QString &fileName, qint64 blockOffset, qint64 blockSize, uint8_t xorKey,
                          QString *error, QString *warning)
{
    // The old block goes first, so a failed load leaves the pane empty.
    Unload();
    std::unique_ptr<TMemoryMappedFileStream> view;
    try {
        view = std::make_unique<TMemoryMappedFileStream>(fileName, objectName());
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
    const int64_t fileSize = view->Size();
    // An offset equal to the file size is accepted and shows an empty block.
    if (blockOffset < 0 || blockSize < 0 || blockOffset > fileSize) {
        if (error)
            *error = QString::fromStdString(
                Format("Block at %d of %d bytes lies outside the file \"%s\" of %d bytes",
                       {static_cast<long long>(blockOffset), static_cast<long long>(blockSize),
                        fileName.toStdString(), static_cast<long long>(fileSize)}));
        return false;
    }
    qint64 shown = blockSize;
    // Comparing with the remaining bytes avoids adding offset and size, which could overflow. In a
    // 100-byte file, a 20-byte block at 90 is cut to 10.
    if (shown > fileSize - blockOffset) {
        shown = fileSize - blockOffset;
        if (warning)
            *warning = QString::fromStdString(
                Format("Block at %d of %d bytes runs past the end of the file \"%s\"; showing its first %d bytes",
                       {static_cast<long long>(blockOffset), static_cast<long long>(blockSize),
                        fileName.toStdString(), static_cast<long long>(shown)}));
    }
    // The pane takes over the mapping only once every check has passed.
    view_ = std::move(view);
    fileName_ = fileName;
    blockOffset_ = blockOffset;
    hexViewer_->SetData(view_->Memory() ? view_->Memory() + blockOffset : nullptr, shown);
    SetXorValue(xorKey);
    RefreshResults();
    return true;
}

void TfrmeHexViewer::Unload()
{
    // The control was given an address inside the mapping, so it is cleared before the mapping is
    // released.
    hexViewer_->ClearData();
    view_.reset();
}

void TfrmeHexViewer::SetXorValue(uint8_t value)
{
    // Goes through the list so that its entry and the control's XOR value stay equal.
    if (cbXOR_->currentIndex() == value)
        xorChosen(value);  // the list does not signal an unchanged choice
    else
        cbXOR_->setCurrentIndex(value);
}

void TfrmeHexViewer::xorChosen(int index)
{
    // A combo box reports -1 when nothing is selected, which the cast below would turn into 255.
    if (index < 0 || index > 255)
        return;
    hexViewer_->SetXORVal(static_cast<uint8_t>(index));
    RefreshResults();
}

void TfrmeHexViewer::SetBigEndian(bool value)
{
    bigEndian_ = value;
    RefreshResults();
}

void TfrmeHexViewer::SetSigned(bool value)
{
    signed_ = value;
    RefreshResults();
}

void TfrmeHexViewer::RefreshResults()
{
    // The position counts from the start of the shown block, not of the file.
    const THexValueLines lines = ComputeHexValueLines(hexViewer_->Data(), hexViewer_->DataSize(),
                                                      hexViewer_->Position(), hexViewer_->XORVal(), bigEndian_,
                                                      signed_);
    lbHexValue_->setText(QString::fromStdString(lines.Hex));
    lbDecimalValue_->setText(QString::fromStdString(lines.Decimal));
    lbBinaryValue_->setText(QString::fromStdString(lines.Binary));
    lbFloatValue_->setText(QString::fromStdString(lines.Float));
    emit ResultsChanged();
}

// These getters return the label texts, so they are only as fresh as the last RefreshResults.
QString TfrmeHexViewer::HexLine() const { return lbHexValue_->text(); }
QString TfrmeHexViewer::DecimalLine() const { return lbDecimalValue_->text(); }
QString TfrmeHexViewer::BinaryLine() const { return lbBinaryValue_->text(); }
QString TfrmeHexViewer::FloatLine() const { return lbFloatValue_->text(); }
