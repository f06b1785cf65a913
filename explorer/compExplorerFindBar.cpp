/*
 * Lays out a search field, its buttons and a result label in one row, and turns clicks and keys
 * into the signals FindRequested and Closed. It does no searching itself: whoever handles
 * FindRequested gets the text and the direction, and the outcome is shown through SetResult. Keys
 * typed in the field pass through eventFilter first, which gives Enter and Escape the same effect
 * as the buttons.
 */
#include "compExplorerFindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

TExplorerFindBar::TExplorerFindBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlFind"));
    edFind_ = new QLineEdit(this);
    edFind_->setObjectName(QStringLiteral("edFind"));
    edFind_->setPlaceholderText(QStringLiteral("Tag, name, resource, note or offset"));
    edFind_->setClearButtonEnabled(true);
    edFind_->installEventFilter(this);
    auto button = [this](const char *name, const QString &caption, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        return b;
    };
    btnNext_ = button("btnFindNext", QStringLiteral("&Next"), QStringLiteral("Find the next block (F3, Enter)"));
    btnPrevious_ = button("btnFindPrevious", QStringLiteral("&Previous"),
                          QStringLiteral("Find the previous block (Shift+F3, Shift+Enter)"));
    btnClose_ = button("btnFindClose", QStringLiteral("x"), QStringLiteral("Close the find bar (Escape)"));
    // The button shows its icon alone; the "x" appears only if the style has no such icon.
    btnClose_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    lbResult_ = new QLabel(this);
    lbResult_->setObjectName(QStringLiteral("lbFindResult"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(QStringLiteral("Find:"), this));
    // The field and the result label have the same stretch, so they share the spare width.
    layout->addWidget(edFind_, 1);
    layout->addWidget(btnNext_);
    layout->addWidget(btnPrevious_);
    layout->addWidget(lbResult_, 1);
    layout->addWidget(btnClose_);

    connect(btnNext_, &QToolButton::clicked, this, [this] { emit FindRequested(Text(), false); });
    connect(btnPrevious_, &QToolButton::clicked, this, [this] { emit FindRequested(Text(), true); });
    // Hidden before the signal, so a slot of Closed finds the bar already gone, as with Escape.
    connect(btnClose_, &QToolButton::clicked, this, [this] {
        hide();
        emit Closed();
    });
    // Typing makes the last result stale. textEdited is not sent for SetText, which therefore
    // leaves the result standing.
    connect(edFind_, &QLineEdit::textEdited, this, [this] { SetResult(QString()); });
}

void TExplorerFindBar::Open()
{
    show();
    edFind_->setFocus(Qt::ShortcutFocusReason);
    edFind_->selectAll();
}

QString TExplorerFindBar::Text() const { return edFind_->text(); }
void TExplorerFindBar::SetText(const QString &text) { edFind_->setText(text); }
void TExplorerFindBar::SetResult(const QString &text) { lbResult_->setText(text); }
QString TExplorerFindBar::Result() const { return lbResult_->text(); }

bool TExplorerFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edFind_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Only the Shift flag is tested, because the keypad's Enter carries a modifier of its
            // own.
            emit FindRequested(Text(), key->modifiers().testFlag(Qt::ShiftModifier));
            // True ends the event here: neither the field nor a parent sees the key.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hide();
            emit Closed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
