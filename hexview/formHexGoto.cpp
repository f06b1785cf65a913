/*
 * Keeps one number in two text fields, decimal and hex, as a signed 32-bit value. A keystroke in
 * either field runs its edited handler, which rewrites the other field; setText does not emit
 * textEdited, so the two handlers cannot set each other off. Value reads the decimal field alone,
 * so code that changes the hex field must bring the decimal one up to date as well. OK goes
 * through accept, which fills blank fields and has the value checked against the chosen relation
 * before the dialog closes.
 */
#include "formHexGoto.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// The 32-bit pattern of a value, as the hex field shows it.
QString hexOf(qint64 value)
{
    // The casts give negative values their two's complement digits: -1 becomes FFFFFFFF and
    // -2147483648 becomes 80000000. Callers clamp to the int range first, so no upper bits get
    // lost here.
    return QString::number(static_cast<quint32>(static_cast<qint32>(value)), 16).toUpper();
}

} // namespace

TfrmHexGoto::TfrmHexGoto(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Go to Offset"));
    auto *layout = new QVBoxLayout(this);

    auto *fields = new QFormLayout;
    edDecimal_ = new QLineEdit;
    edDecimal_->setObjectName(QStringLiteral("edDecimal"));
    // Empty text and a lone minus sign match this pattern, so both can be left in the field until
    // fillEmpty replaces them. Ten digits also admit numbers beyond 32 bits, which decimalEdited
    // clamps.
    edDecimal_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,10}")), this));
    edHex_ = new QLineEdit;
    edHex_->setObjectName(QStringLiteral("edHex"));
    edHex_->setMaxLength(8);
    edHex_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,8}")), this));
    fields->addRow(QStringLiteral("&Decimal:"), edDecimal_);
    fields->addRow(QStringLiteral("&Hex:"), edHex_);
    layout->addLayout(fields);

    auto *relation = new QGroupBox(QStringLiteral("Relative to"));
    auto *relationLayout = new QVBoxLayout(relation);
    rbBlock_ = new QRadioButton(QStringLiteral("Block"));
    rbCurrent_ = new QRadioButton(QStringLiteral("Current position"));
    rbFile_ = new QRadioButton(QStringLiteral("File"));
    // The layout makes the group box the parent of all three buttons, and sharing a parent is what
    // makes them exclude each other.
    for (QRadioButton *rb : {rbBlock_, rbCurrent_, rbFile_})
        relationLayout->addWidget(rb);
    rbBlock_->setChecked(true);
    layout->addWidget(relation);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmHexGoto::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmHexGoto::reject);
    layout->addWidget(buttons);

    connect(edDecimal_, &QLineEdit::textEdited, this, &TfrmHexGoto::decimalEdited);
    connect(edHex_, &QLineEdit::textEdited, this, &TfrmHexGoto::hexEdited);
    connect(edDecimal_, &QLineEdit::editingFinished, this, [this] { fillEmpty(edDecimal_); });
    connect(edHex_, &QLineEdit::editingFinished, this, [this] { fillEmpty(edHex_); });

    ShowError = [this](const QString &message) { QMessageBox::critical(this, windowTitle(), message); };
    SetValue(0);
}

qint64 TfrmHexGoto::Value() const
{
    bool ok = false;
    // The conversion fails for an empty field or a lone minus sign, and both count as 0.
    const qint64 value = edDecimal_->text().toLongLong(&ok);
    return ok ? std::clamp<qint64>(value, INT_MIN, INT_MAX) : 0;
}

void TfrmHexGoto::SetValue(qint64 value)
{
    value = std::clamp<qint64>(value, INT_MIN, INT_MAX);
    edDecimal_->setText(QString::number(value));
    edHex_->setText(hexOf(value));
}

THexGotoRelation TfrmHexGoto::Relation() const
{
    if (rbCurrent_->isChecked())
        return THexGotoRelation::CurrentPosition;
    if (rbFile_->isChecked())
        return THexGotoRelation::File;
    return THexGotoRelation::Block;
}

void TfrmHexGoto::SetRelation(THexGotoRelation relation)
{
    switch (relation) {
    case THexGotoRelation::Block: rbBlock_->setChecked(true); break;
    case THexGotoRelation::CurrentPosition: rbCurrent_->setChecked(true); break;
    case THexGotoRelation::File: rbFile_->setChecked(true); break;
    }
}

void TfrmHexGoto::decimalEdited(const QString &text)
{
    bool ok = false;
    qint64 value = text.toLongLong(&ok);
    if (!ok)
        value = 0;  // empty, or the minus sign alone so far
    // For example, 9999999999 is cut to 2147483647 and the hex field then shows 7FFFFFFF.
    if (value < INT_MIN || value > INT_MAX) {
        value = std::clamp<qint64>(value, INT_MIN, INT_MAX);
        edDecimal_->setText(QString::number(value));
    }
    edHex_->setText(hexOf(value));
}

void TfrmHexGoto::hexEdited(const QString &text)
{
    bool ok = false;
    // Eight digits at most always fit 32 bits, so a failure means an empty field. The bits are
    // then read as signed: FFFFFFFF gives -1.
    const quint32 bits = text.toUInt(&ok, 16);
    edDecimal_->setText(QString::number(ok ? static_cast<qint32>(bits) : 0));
}

void TfrmHexGoto::fillEmpty(QLineEdit *edit)
{
    if (edit->text().isEmpty() || edit->text() == QLatin1String("-")) {
        edit->setText(QStringLiteral("0"));
        // The setText above emits no textEdited, so the handler is called by hand to update the
        // other field.
        if (edit == edDecimal_)
            decimalEdited(edit->text());
        else
            hexEdited(edit->text());
    }
}

void TfrmHexGoto::accept()
{
    fillEmpty(edDecimal_);
    fillEmpty(edHex_);
    if (!HexGotoValueAllowed(Value(), Relation())) {
        ShowError(QStringLiteral("Offset can only be negative when jumping relative to current position"));
        return;
    }
    QDialog::accept();
}
