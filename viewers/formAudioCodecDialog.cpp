/*
 * Lets the user pick an audio encoder on the left and one of its formats on the right, and turns
 * the two selections into a TAudioChoice. The encoders are listed once, at construction; both
 * lists are sorted for display, so each row carries the index of its entry in the unsorted data.
 * Selecting an encoder runs ShowSelectedTag, which refills the formats, and selecting a format
 * runs ShowSelectedFormat, which fills in the details and enables OK. TAudioCodecDialog creates
 * the window for one modal run and keeps the outcome.
 */
#include "formAudioCodecDialog.h"

#include "uFormat.h"
#include "uPlacedLabel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kIndexRole = Qt::UserRole;  // tag: index in the list; format: its index
const char *const kPCMRow = "(No compression (PCM))";

void setText(QLabel *l, const std::string &text) { SetPlacedText(l, QString::fromStdString(text)); }

} // namespace

TfrmAudioCodecDialog::TfrmAudioCodecDialog(const TAudioChoice &choice, int32_t sampleRate, int32_t channels,
                                           QWidget *parent)
    : QDialog(parent), tags_(ListAudioCodecs(sampleRate, channels))
{
    // The widgets and their connections must exist before rows are added and selected, since the
    // selections below rely on the slots to fill the window.
    build();
    for (size_t i = 0; i < tags_.size(); ++i) {
        const std::string &name = tags_[i].Description;
        auto *item = new QListWidgetItem(name.empty() ? QStringLiteral("<unnamed - DivX audio?>") : QString::fromStdString(name));
        item->setData(kIndexRole, int(i));
        listCompressors_->addItem(item);
    }
    auto *pcm = new QListWidgetItem(QString::fromLatin1(kPCMRow));
    // An index of -1 marks the row without a tags_ entry; selectedTag turns it into a null
    // pointer.
    pcm->setData(kIndexRole, -1);
    listCompressors_->addItem(pcm);
    // From here on a row number says nothing about the position in tags_; only the stored index
    // does.
    listCompressors_->sortItems();

    // Row 0 stays selected when the choice is PCM or its encoder is not in the list.
    int row = 0;
    for (int i = 0; i < listCompressors_->count() && !choice.IsPCM(); ++i) {
        const int tag = listCompressors_->item(i)->data(kIndexRole).toInt();
        if (tag >= 0 && tags_[size_t(tag)].Name == choice.Encoder)
            row = i;
    }
    // Making the row current runs ShowSelectedTag, which fills listFormats_. The search for the
    // chosen format below therefore has to come after it.
    listCompressors_->setCurrentRow(row);  // shows it
    for (int i = 0; i < listFormats_->topLevelItemCount(); ++i)
        if (listFormats_->topLevelItem(i)->data(0, kIndexRole).toInt() == choice.FormatIndex && !choice.IsPCM())
            listFormats_->setCurrentItem(listFormats_->topLevelItem(i));
}

void TfrmAudioCodecDialog::build()
{
    setFixedSize(542, 373);
    listCompressors_ = new QListWidget(this);
    listCompressors_->setObjectName(QStringLiteral("listCompressors"));
    listCompressors_->setGeometry(8, 8, 250, 320);
    listFormats_ = new QTreeWidget(this);
    listFormats_->setObjectName(QStringLiteral("listFormats"));
    listFormats_->setGeometry(266, 8, 268, 170);
    listFormats_->setRootIsDecorated(false);
    listFormats_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listFormats_->setHeaderLabels({QStringLiteral("Format"), QStringLiteral("Rate")});
    listFormats_->header()->resizeSection(0, 190);
    listFormats_->header()->resizeSection(1, 70);
    listFormats_->headerItem()->setTextAlignment(1, Qt::AlignRight);
    xbShowAll_ = new QCheckBox(QStringLiteral("Show all formats"), this);
    xbShowAll_->setObjectName(QStringLiteral("xbShowAll"));
    xbShowAll_->move(266, 184);
    // It filters by a source format, and this dialog is given none.
    xbShowAll_->setEnabled(false);

    auto *info = new QGroupBox(QStringLiteral("Format information"), this);
    info->setGeometry(266, 206, 268, 122);
    lbDriverNameResult_ = PlacedLabel(QString(), info, 8, 18, "lbDriverNameResult");
    PlacedLabel(QStringLiteral("Format ID:"), info, 8, 52);
    PlacedLabel(QStringLiteral("Bytes per block:"), info, 8, 68);
    PlacedLabel(QStringLiteral("Data rate:"), info, 8, 84);
    PlacedLabel(QStringLiteral("Granularity:"), info, 8, 100);
    lbFormatIDResult_ = PlacedLabel(QStringLiteral("n/a"), info, 110, 52, "lbFormatIDResult");
    lbBytesPerBlockResult_ = PlacedLabel(QStringLiteral("n/a"), info, 110, 68, "lbBytesPerBlockResult");
    lbDataRateResult_ = PlacedLabel(QStringLiteral("n/a"), info, 110, 84, "lbDataRateResult");
    lbGranularityResult_ = PlacedLabel(QStringLiteral("n/a"), info, 110, 100, "lbGranularityResult");

    btnOK_ = new QPushButton(QStringLiteral("OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setGeometry(358, 340, 84, 25);
    btnOK_->setDefault(true);
    // ShowSelectedFormat enables OK once a format is current, so the PCM row, which has no
    // formats, cannot be confirmed.
    btnOK_->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setGeometry(450, 340, 84, 25);

    connect(listCompressors_, &QListWidget::currentRowChanged, this, &TfrmAudioCodecDialog::ShowSelectedTag);
    connect(listFormats_, &QTreeWidget::currentItemChanged, this, &TfrmAudioCodecDialog::ShowSelectedFormat);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Null when no row is current or the PCM row is. Otherwise the pointer leads into tags_, which is
// not changed after construction, so it stays good as long as the window does.
const TAudioCodecEntry *TfrmAudioCodecDialog::selectedTag() const
{
    const QListWidgetItem *item = listCompressors_->currentItem();
    const int tag = item ? item->data(kIndexRole).toInt() : -1;
    return tag >= 0 ? &tags_[size_t(tag)] : nullptr;
}

void TfrmAudioCodecDialog::ShowSelectedTag()
{
    listFormats_->clear();
    // With the list just emptied, this sets the details back to "n/a" and disables OK until a
    // format of the new encoder is selected.
    ShowSelectedFormat();
    const TAudioCodecEntry *tag = selectedTag();
    if (!tag) {
        setText(lbDriverNameResult_, "No driver name available");
        return;
    }
    setText(lbDriverNameResult_, tag->Driver + "\n" + tag->DriverDetails);
    // Indices are sorted instead of the formats, because a format's place in tag->Formats is what
    // TAudioChoice::FormatIndex stores. Formats of equal rate keep their listed order.
    std::vector<int> order(tag->Formats.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return tag->Formats[size_t(a)].AverageBytesPerSecond < tag->Formats[size_t(b)].AverageBytesPerSecond;
    });
    for (int i : order) {
        const TAudioFormatEntry &f = tag->Formats[size_t(i)];
        // Rounded up to whole units of 1024 bytes: 16000 bytes/sec gives (16000 + 1023) / 1024 =
        // 16, where plain division would give 15.
        auto *row = new QTreeWidgetItem({QString::fromStdString(f.Name),
                                         QString::fromStdString(Format("%dKB/s", {(f.AverageBytesPerSecond + 1023) / 1024}))});
        row->setTextAlignment(1, Qt::AlignRight);
        row->setData(0, kIndexRole, i);
        listFormats_->addTopLevelItem(row);
    }
}

void TfrmAudioCodecDialog::ShowSelectedFormat()
{
    const TAudioCodecEntry *tag = selectedTag();
    const QTreeWidgetItem *row = listFormats_->currentItem();
    // Both are needed: the encoder for its data, and the row for the index of the format within
    // it.
    btnOK_->setEnabled(tag && row);
    if (!tag || !row) {
        for (QLabel *l : {lbFormatIDResult_, lbBytesPerBlockResult_, lbDataRateResult_, lbGranularityResult_})
            setText(l, "n/a");
        return;
    }
    const TAudioFormatEntry &f = tag->Formats[size_t(row->data(0, kIndexRole).toInt())];
    setText(lbFormatIDResult_, Format("0x%.4x (%s)", {unsigned(tag->FormatTag), tag->Name}));
    setText(lbBytesPerBlockResult_, Format("%d bytes", {f.BlockAlign}));
    setText(lbDataRateResult_, Format("%d bytes/sec", {f.AverageBytesPerSecond}));
    if (f.BlockAlign > 0) {
        // Works in tenths, cut off rather than rounded: 16000 bytes/sec in blocks of 417 bytes
        // gives 160000 / 417 = 383, shown as "38.3 blocks/sec". The product is 64 bits wide to
        // make room for the factor of ten, and the check above keeps a zero block size out of the
        // division.
        const int64_t q = int64_t(f.AverageBytesPerSecond) * 10 / f.BlockAlign;
        setText(lbGranularityResult_, Format("%d.%d blocks/sec", {q / 10, q % 10}));
    } else {
        setText(lbGranularityResult_, "n/a");
    }
}

// Without both an encoder and a format the result is a default TAudioChoice. FormatIndex comes
// from the row's stored index, not from its place in the sorted list.
TAudioChoice TfrmAudioCodecDialog::Result() const
{
    TAudioChoice result;
    const TAudioCodecEntry *tag = selectedTag();
    const QTreeWidgetItem *row = listFormats_->currentItem();
    if (tag && row) {
        result.Encoder = tag->Name;
        result.FormatIndex = row->data(0, kIndexRole).toInt();
    }
    return result;
}

bool TAudioCodecDialog::Execute()
{
    TfrmAudioCodecDialog form(Choice, SampleRate, Channels, parent_);
    form.setWindowTitle(Title);
    if (form.exec() == QDialog::Accepted) {
        Choice = form.Result();
        return true;
    }
    // Cancelling discards the choice that was passed in, so a caller that wants to keep its old
    // one must hold its own copy.
    Choice = TAudioChoice{};
    return false;
}
