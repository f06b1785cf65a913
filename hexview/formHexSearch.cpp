/*
 * Turns the input of the chosen kind into search bytes whenever something in the dialog changes.
 * The signal handlers and SetKind all lead to convert, which stores the result in conversion_,
 * shows its hint and enables OK for a valid result. Info reads the bytes from there, while SetInfo
 * restores the raw input and has it converted afresh. The flag converting_ keeps convert from
 * running while SetInfo has set some of the controls but not yet the others.
 */
#include "formHexSearch.h"

#include "uHexCharsets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The text as the bytes the character area shows (one byte per character).
std::string ansiBytes(const QString &text)
{
    // Going through UCS-4 yields one byte per code point; walking the QString itself would give
    // two for a character stored as a surrogate pair.
    std::string bytes;
    for (char32_t c : text.toUcs4())
        bytes += static_cast<char>(HexAnsiByte(c));
    return bytes;
}

QRadioButton *addChoice(QGroupBox *box, const QString &caption)
{
    // The box must have its layout before this is called. The layout makes the box the button's
    // parent, so the direction and origin choices exclude each other within their own box only.
    auto *rb = new QRadioButton(caption);
    box->layout()->addWidget(rb);
    return rb;
}

} // namespace

TfrmHexSearch::TfrmHexSearch(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find Hex"));
    auto *layout = new QVBoxLayout(this);

    auto *grid = new QGridLayout;
    rbHex_ = new QRadioButton(QStringLiteral("Find &Hex:"));
    rbText_ = new QRadioButton(QStringLiteral("Find &Text:"));
    rbValue_ = new QRadioButton(QStringLiteral("Find &Value:"));
    edHex_ = new QLineEdit;
    edText_ = new QLineEdit;
    edValue_ = new QLineEdit;
    edHex_->setObjectName(QStringLiteral("edHex"));
    edText_->setObjectName(QStringLiteral("edText"));
    edValue_->setObjectName(QStringLiteral("edValue"));
    cbValueType_ = new QComboBox;
    // The list index is cast to THexValueType and back in convert, Info and SetInfo, so the
    // entries must stay in the order of the enum's values.
    for (THexValueType type : {THexValueType::Byte, THexValueType::Word, THexValueType::DWord,
                               THexValueType::Single, THexValueType::Double})
        cbValueType_->addItem(QString::fromLatin1(HexValueTypeName(type)));
    xbBigEndian_ = new QCheckBox(QStringLiteral("Big &Endian"));
    grid->addWidget(rbHex_, 0, 0);
    grid->addWidget(edHex_, 0, 1, 1, 3);
    grid->addWidget(rbText_, 1, 0);
    grid->addWidget(edText_, 1, 1, 1, 3);
    grid->addWidget(rbValue_, 2, 0);
    grid->addWidget(edValue_, 2, 1);
    grid->addWidget(cbValueType_, 2, 2);
    grid->addWidget(xbBigEndian_, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Convert Hint:")), 3, 0);
    lbHint_ = new QLabel;
    lbHint_->setObjectName(QStringLiteral("lbHint"));
    grid->addWidget(lbHint_, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto *options = new QHBoxLayout;
    auto *direction = new QGroupBox(QStringLiteral("Direction"));
    direction->setLayout(new QVBoxLayout);
    rbForward_ = addChoice(direction, QStringLiteral("&Forward"));
    rbBackward_ = addChoice(direction, QStringLiteral("&Backward"));
    auto *origin = new QGroupBox(QStringLiteral("Origin"));
    origin->setLayout(new QVBoxLayout);
    rbFromCursor_ = addChoice(origin, QStringLiteral("Fr&om cursor"));
    rbEntireScope_ = addChoice(origin, QStringLiteral("Entire &scope"));
    rbForward_->setChecked(true);
    rbFromCursor_->setChecked(true);
    options->addWidget(direction);
    options->addWidget(origin);
    layout->addLayout(options);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    btnOK_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Checked before the signals are connected, so nothing is converted yet; the call at the end
    // of the constructor sets the first hint and OK state.
    rbHex_->setChecked(true);
    for (QRadioButton *rb : {rbHex_, rbText_, rbValue_})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            // Switching kinds toggles two buttons, one off and one on. Reacting to the one
            // switched on converts once, after the new choice is in place.
            if (on)
                convert();
        });
    // Typing into a field chooses its kind of search.
    connect(edHex_, &QLineEdit::textEdited, this, [this] {
        // A button that is already checked emits no toggled signal, so the explicit convert below
        // is what handles further keystrokes.
        rbHex_->setChecked(true);
        convert();
    });
    connect(edText_, &QLineEdit::textEdited, this, [this] {
        rbText_->setChecked(true);
        convert();
    });
    connect(edValue_, &QLineEdit::textEdited, this, [this] {
        rbValue_->setChecked(true);
        convert();
    });
    connect(cbValueType_, &QComboBox::currentIndexChanged, this, &TfrmHexSearch::convert);
    connect(xbBigEndian_, &QCheckBox::toggled, this, &TfrmHexSearch::convert);
    convert();
}

THexSearchKind TfrmHexSearch::Kind() const
{
    if (rbText_->isChecked())
        return THexSearchKind::Text;
    if (rbValue_->isChecked())
        return THexSearchKind::Value;
    return THexSearchKind::Hex;
}

void TfrmHexSearch::SetKind(THexSearchKind kind)
{
    switch (kind) {
    case THexSearchKind::Hex: rbHex_->setChecked(true); break;
    case THexSearchKind::Text: rbText_->setChecked(true); break;
    case THexSearchKind::Value: rbValue_->setChecked(true); break;
    }
    // Needed when the kind was already selected, since setChecked then emits nothing and the
    // result would stay that of the old input.
    convert();
}

QString TfrmHexSearch::Hint() const
{
    return lbHint_->text();
}

void TfrmHexSearch::convert()
{
    // SetInfo raises this flag while it fills the controls, and the signals it causes end here.
    if (converting_)
        return;
    converting_ = true;
    // An index of -1, meaning no selection, falls back to the first entry.
    const THexValueType type = static_cast<THexValueType>(std::max(0, cbValueType_->currentIndex()));
    // A single byte has no byte order to choose.
    xbBigEndian_->setEnabled(type != THexValueType::Byte);
    const THexSearchKind kind = Kind();
    switch (kind) {
    case THexSearchKind::Hex:
        conversion_ = ConvertHexInput(edHex_->text().toStdString());
        break;
    case THexSearchKind::Text:
        conversion_ = ConvertTextInput(ansiBytes(edText_->text()));
        break;
    case THexSearchKind::Value:
        conversion_ = ConvertValueInput(edValue_->text().toStdString(), type, xbBigEndian_->isChecked());
        break;
    }
    // The hex field is typed into for a hex search and shows the bytes otherwise.
    edHex_->setReadOnly(kind != THexSearchKind::Hex);
    // Left alone in a hex search, so the user's typing and cursor are not disturbed. After a text
    // or value search the digits remain, and switching to hex takes them as its input.
    if (kind != THexSearchKind::Hex)
        edHex_->setText(QString::fromStdString(HexStringToText(conversion_.Bytes)));
    lbHint_->setText(QString::fromStdString(conversion_.Hint));
    // Since OK is the way to accept the dialog, an accepted dialog has a valid conversion for Info
    // to hand out.
    btnOK_->setEnabled(conversion_.Valid());
    converting_ = false;
}

void TfrmHexSearch::SetInfo(const THexSearchInfo &info)
{
    converting_ = true;
    const QString input = QString::fromStdString(info.Input);
    // Fills just the field of the stored kind; the other fields keep their text. The stored bytes
    // are not used, as they are computed again from the input.
    switch (info.Kind) {
    case THexSearchKind::Hex: edHex_->setText(input); break;
    case THexSearchKind::Text: edText_->setText(input); break;
    case THexSearchKind::Value: edValue_->setText(input); break;
    }
    cbValueType_->setCurrentIndex(static_cast<int>(info.ValueType));
    xbBigEndian_->setChecked(info.BigEndian);
    (info.Backward ? rbBackward_ : rbForward_)->setChecked(true);
    (info.EntireScope ? rbEntireScope_ : rbFromCursor_)->setChecked(true);
    // Must be cleared before SetKind, or its convert would return at once and leave the previous
    // bytes, hint and OK state.
    converting_ = false;
    SetKind(info.Kind);
}

THexSearchInfo TfrmHexSearch::Info() const
{
    THexSearchInfo info;
    info.Kind = Kind();
    // These are the bytes of the last convert run, while Input below is the text as entered, which
    // SetInfo needs to offer it again.
    info.Bytes = conversion_.Bytes;
    info.Backward = rbBackward_->isChecked();
    info.EntireScope = rbEntireScope_->isChecked();
    info.ValueType = static_cast<THexValueType>(std::max(0, cbValueType_->currentIndex()));
    info.BigEndian = xbBigEndian_->isChecked();
    switch (info.Kind) {
    case THexSearchKind::Hex: info.Input = edHex_->text().toStdString(); break;
    case THexSearchKind::Text: info.Input = edText_->text().toStdString(); break;
    case THexSearchKind::Value: info.Input = edValue_->text().toStdString(); break;
    }
    return info;
}
