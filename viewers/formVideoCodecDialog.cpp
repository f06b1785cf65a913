/*
 * Lets the user pick a video encoder and its options, and turns the picks back into a
 * TCompressorChoice. The constructor builds the widgets, fills the list and then loads the
 * options; filling selects a row, which runs ShowSelected through the connection made in build, so
 * that order matters. ShowSelected describes the encoder, switches the option groups on or off and
 * probes its restrictions once. Result reads the widgets back over the stored copy, and
 * TVideoCodecDialog::Execute wraps the whole round, changing its Choice only on OK.
 */
#include "formVideoCodecDialog.h"

#include "uCodecRestrictions.h"
#include "uPlacedLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>

namespace {

// Holds the encoder's name in each encoder row; the uncompressed row has none set, so reading it
// gives an empty string.
constexpr int kEncoderRole = Qt::UserRole;
const char *const kUncompressedRow = "(Uncompressed RGB)";

QLineEdit *digitsEdit(QWidget *parent, int x, int y, int width, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setGeometry(x, y, width, 21);
    e->setObjectName(QString::fromLatin1(name));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    return e;
}

// The edit's number; 0 when it holds none.
int numberIn(const QLineEdit *edit)
{
    // toInt fails on an empty text and on a number beyond int, such as 99999999999, and both count
    // as 0.
    bool ok = false;
    const int n = edit->text().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

TfrmVideoCodecDialog::TfrmVideoCodecDialog(const TCompressorChoice &choice, QWidget *parent)
    : QDialog(parent), choice_(choice), entries_(ListVideoCodecs())
{
    build();
    fillCompressors();
    setOptionsFromChoice();
}

void TfrmVideoCodecDialog::build()
{
    setFixedSize(519, 287);
    listCompressors_ = new QListWidget(this);
    listCompressors_->setObjectName(QStringLiteral("listCompressors"));
    listCompressors_->setGeometry(8, 8, 280, 180);

    auto *info = new QGroupBox(QStringLiteral("Video Codec Information"), this);
    info->setGeometry(296, 8, 215, 180);
    PlacedLabel(QStringLiteral("Delta frames:"), info, 8, 20);
    PlacedLabel(QStringLiteral("FourCC code:"), info, 8, 38);
    PlacedLabel(QStringLiteral("Driver name:"), info, 8, 56);
    lbDeltaFramesResult_ = PlacedLabel(QStringLiteral("n/a"), info, 96, 20, "lbDeltaFramesResult");
    lbFourCCResult_ = PlacedLabel(QStringLiteral("n/a"), info, 96, 38, "lbFourCCResult");
    lbDriverNameResult_ = PlacedLabel(QStringLiteral("n/a"), info, 96, 56, "lbDriverNameResult");
    PlacedLabel(QStringLiteral("Format restrictions:"), info, 8, 76);
    listRestrictions_ = new QListWidget(info);
    listRestrictions_->setObjectName(QStringLiteral("listRestrictions"));
    listRestrictions_->setGeometry(8, 94, 199, 78);

    lbQuality_ = PlacedLabel(QStringLiteral("Quality"), this, 8, 200, "lbQuality");
    trackQuality_ = new QSlider(Qt::Horizontal, this);
    trackQuality_->setObjectName(QStringLiteral("trackQuality"));
    trackQuality_->setRange(0, 100);
    trackQuality_->setGeometry(56, 196, 180, 24);
    edQuality_ = digitsEdit(this, 244, 198, 44, "edQuality");

    xbTargetDataRate_ = new QCheckBox(QStringLiteral("Use Target Data Rate of"), this);
    xbTargetDataRate_->setObjectName(QStringLiteral("xbTargetDataRate"));
    xbTargetDataRate_->move(8, 228);
    edTargetDataRate_ = digitsEdit(this, 176, 226, 60, "edTargetDataRate");
    lbTargetDataRate_ = PlacedLabel(QStringLiteral("kB/sec"), this, 244, 230, "lbTargetDataRate");
    xbKeyframes_ = new QCheckBox(QStringLiteral("Force Keyframes every"), this);
    xbKeyframes_->setObjectName(QStringLiteral("xbKeyframes"));
    xbKeyframes_->move(8, 256);
    edKeyframes_ = digitsEdit(this, 176, 254, 60, "edKeyframes");
    lbKeyframes_ = PlacedLabel(QStringLiteral("frames"), this, 244, 258, "lbKeyframes");

    btnConfigure_ = new QPushButton(QStringLiteral("Configure"), this);
    btnConfigure_->setObjectName(QStringLiteral("btnConfigure"));
    btnConfigure_->setGeometry(304, 196, 96, 25);
    btnAbout_ = new QPushButton(QStringLiteral("About"), this);
    btnAbout_->setObjectName(QStringLiteral("btnAbout"));
    btnAbout_->setGeometry(412, 196, 96, 25);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setGeometry(304, 254, 96, 25);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setGeometry(412, 254, 96, 25);

    connect(listCompressors_, &QListWidget::currentRowChanged, this, &TfrmVideoCodecDialog::ShowSelected);
    connect(trackQuality_, &QSlider::valueChanged, this, [this](int v) { edQuality_->setText(QString::number(v)); });
    connect(edQuality_, &QLineEdit::editingFinished, this, &TfrmVideoCodecDialog::QualityEdited);
    connect(edTargetDataRate_, &QLineEdit::editingFinished, this, &TfrmVideoCodecDialog::NumberEdited);
    connect(edKeyframes_, &QLineEdit::editingFinished, this, &TfrmVideoCodecDialog::NumberEdited);
    connect(btnAbout_, &QPushButton::clicked, this, &TfrmVideoCodecDialog::ShowAbout);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmVideoCodecDialog::fillCompressors()
{
    auto *none = new QListWidgetItem(QString::fromLatin1(kUncompressedRow));
    listCompressors_->addItem(none);
    for (const TVideoCodecEntry &e : entries_) {
        auto *item = new QListWidgetItem(QString::fromStdString(e.Description));
        item->setData(kEncoderRole, QString::fromStdString(e.Name));
        listCompressors_->addItem(item);
    }
    // Sorting moves the rows, so the uncompressed row and the chosen encoder are looked up only
    // afterwards.
    listCompressors_->sortItems();
    const QString current = choice_.Valid ? QString::fromStdString(choice_.Encoder) : QString();
    // Stays on the uncompressed row when the choice is not valid, names no encoder or names one
    // that is not in the list.
    int row = listCompressors_->row(none);
    for (int i = 0; i < listCompressors_->count(); ++i)
        if (!current.isEmpty() && listCompressors_->item(i)->data(kEncoderRole).toString() == current)
            row = i;
    listCompressors_->setCurrentRow(row);  // shows it
}

void TfrmVideoCodecDialog::setOptionsFromChoice()
{
    // Without a valid choice both limits are off and quality is full; the two number fields stay
    // blank.
    if (!choice_.Valid) {
        xbKeyframes_->setChecked(false);
        xbTargetDataRate_->setChecked(false);
        trackQuality_->setValue(100);
        edQuality_->setText(QStringLiteral("100"));
        return;
    }
    xbKeyframes_->setChecked(choice_.KeyFrameEvery != 0);
    if (choice_.KeyFrameEvery != 0)
        edKeyframes_->setText(QString::number(choice_.KeyFrameEvery));
    xbTargetDataRate_->setChecked(choice_.DataRate != 0);
    if (choice_.DataRate != 0)
        edTargetDataRate_->setText(QString::number(choice_.DataRate));
    // The choice holds quality in hundredths of a slider step, rounded here to the nearest step:
    // 7549 gives 75 and 7550 gives 76. The -1 that Result stores when quality is disabled gives 49
    // / 100, so 0.
    trackQuality_->setValue((choice_.Quality + 50) / 100);
    // Set directly as well, since the slider sends valueChanged only when its value changes: a
    // quality of 0 on a new slider would leave the edit blank.
    edQuality_->setText(QString::number(trackQuality_->value()));
}

// The entry is looked up by the row's stored name, not by its position, as sorting can put the
// rows out of step with entries_. The callers take null as uncompressed.
const TVideoCodecEntry *TfrmVideoCodecDialog::selectedEntry() const
{
    const QListWidgetItem *item = listCompressors_->currentItem();
    if (!item)
        return nullptr;
    return FindVideoCodec(entries_, item->data(kEncoderRole).toString().toStdString());
}

// Each label is greyed together with the controls it describes; values and checks are kept, so
// they are still there when an encoder that supports them is chosen.
void TfrmVideoCodecDialog::enableOptions(bool quality, bool dataRate, bool keyFrames)
{
    for (QWidget *w : std::initializer_list<QWidget *>{trackQuality_, edQuality_, lbQuality_})
        w->setEnabled(quality);
    for (QWidget *w : std::initializer_list<QWidget *>{xbTargetDataRate_, edTargetDataRate_, lbTargetDataRate_})
        w->setEnabled(dataRate);
    for (QWidget *w : std::initializer_list<QWidget *>{xbKeyframes_, edKeyframes_, lbKeyframes_})
        w->setEnabled(keyFrames);
}

void TfrmVideoCodecDialog::ShowSelected()
{
    listRestrictions_->clear();
    const TVideoCodecEntry *e = selectedEntry();
    // FFmpeg's encoders have no configuration window of their own.
    btnConfigure_->setEnabled(false);
    // No entry means uncompressed video: there is nothing to tune or describe, and nothing to
    // probe.
    if (!e) {
        SetPlacedText(lbDeltaFramesResult_, QStringLiteral("No"));
        SetPlacedText(lbFourCCResult_, QString());
        SetPlacedText(lbDriverNameResult_, QString());
        enableOptions(false, false, false);
        btnAbout_->setEnabled(false);
        return;
    }
    SetPlacedText(lbDeltaFramesResult_, e->DeltaFrames ? QStringLiteral("Yes") : QStringLiteral("No"));
    SetPlacedText(lbFourCCResult_, QString::fromStdString(e->FourCC));
    SetPlacedText(lbDriverNameResult_, QString::fromStdString(e->Driver));
    btnAbout_->setEnabled(true);
    enableOptions(e->HasQuality, e->HasDataRate, e->HasKeyFrames);
    auto known = restrictions_.find(e->Name);
    if (known == restrictions_.end()) {
        // The probes open the encoder for several sizes, which takes some
        // encoders a while.
        struct TBusy {
            // The destructor puts the cursor back at the end of the block, also when the probe
            // throws.
            TBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
            ~TBusy() { QApplication::restoreOverrideCursor(); }
        } busy;
        known = restrictions_.emplace(e->Name, ProbeRestrictions(EncoderFormatQuery(e->Name))).first;
    }
    for (const std::string &line : known->second)
        listRestrictions_->addItem(QString::fromStdString(line));
}

void TfrmVideoCodecDialog::QualityEdited()
{
    // Clamped before it is written back: 250 becomes 100, and an empty edit becomes 0.
    const int quality = std::clamp(numberIn(edQuality_), 0, 100);
    edQuality_->setText(QString::number(quality));
    // If this moves the slider, valueChanged writes the same number into the edit again; setText
    // sends no editingFinished, so the round ends there.
    trackQuality_->setValue(quality);
}

void TfrmVideoCodecDialog::NumberEdited()
{
    // Both fields are checked whichever one was edited. An empty field may stay empty, while 000
    // or a number too large for an int becomes 0.
    for (QLineEdit *edit : {edTargetDataRate_, edKeyframes_})
        if (numberIn(edit) <= 0 && !edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
}

void TfrmVideoCodecDialog::ShowAbout()
{
    if (const TVideoCodecEntry *e = selectedEntry())
        QMessageBox::about(this, QString::fromStdString(e->Name),
                           QString::fromStdString(e->Description + "\n" + e->Driver + " (" + e->FourCC + ")"));
}

TCompressorChoice TfrmVideoCodecDialog::Result() const
{
    TCompressorChoice result = choice_;
    // A choice that was not valid is replaced by a default one, so none of its old fields reach
    // the caller.
    if (!result.Valid) {
        result = TCompressorChoice{};
        result.Valid = true;
    }
    const TVideoCodecEntry *e = selectedEntry();
    result.Encoder = e ? e->Name : std::string();
    // 0 means the option is off, as setOptionsFromChoice reads it; a checked box over an empty
    // field therefore comes back unchecked next time.
    result.KeyFrameEvery = xbKeyframes_->isChecked() ? numberIn(edKeyframes_) : 0;
    result.DataRate = xbTargetDataRate_->isChecked() ? numberIn(edTargetDataRate_) : 0;
    // Back to hundredths of a slider step, so 76 is stored as 7600; -1 marks quality as not
    // offered for the selected row.
    result.Quality = trackQuality_->isEnabled() ? trackQuality_->value() * 100 : -1;
    return result;
}

bool TVideoCodecDialog::Execute()
{
    TfrmVideoCodecDialog form(Choice, parent_);
    form.setWindowTitle(Title);
    if (form.exec() != QDialog::Accepted)
        return false;
    Choice = form.Result();
    return true;
}
