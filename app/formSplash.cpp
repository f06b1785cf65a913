/*
 * Shows a frameless black window with the logo, version and current start-up step, and takes it
 * down by timer. The constructor registers the window in a file-wide pointer, through which
 * ShowSplashProgress() reaches it without being handed the object. CloseLater() starts the timer,
 * whose handler hides the window, runs the caller's callback and schedules deletion.
 */
#include "formSplash.h"

#include "uArtwork.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Not an owner: the constructor sets it, and the timer handler or the destructor clears it, but
// only while it still points to that same window.
TfrmSplash *currentSplash = nullptr;

QLabel *WhiteLine(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white;"));
    return label;
}
}  // namespace

TfrmSplash::TfrmSplash(const QString &versionText)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(416, 358);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    auto *logo = new QLabel(this);
    logo->setPixmap(DrawLogo());
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);
    lbVersion_ = WhiteLine(this);
    lbVersion_->setText(versionText);
    lbProgress_ = WhiteLine(this);
    layout->addWidget(lbVersion_);
    layout->addWidget(lbProgress_);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    // The pointer is cleared before the callback runs, so progress texts sent from inside it are
    // dropped. deleteLater() is used because the timer, a child of this window, is still
    // delivering its signal.
    connect(timer_, &QTimer::timeout, this, [this] {
        hide();
        if (currentSplash == this)
            currentSplash = nullptr;
        if (onClosed_)
            onClosed_();
        deleteLater();
    });
    currentSplash = this;
}

TfrmSplash::~TfrmSplash()
{
    if (currentSplash == this)
        currentSplash = nullptr;
}

void TfrmSplash::SetProgress(const QString &text)
{
    lbProgress_->setText(text);
    // repaint() draws at once; update() would wait for the event loop, which start-up work may be
    // holding up.
    lbProgress_->repaint();
}

QString TfrmSplash::ProgressText() const { return lbProgress_->text(); }
QString TfrmSplash::VersionText() const { return lbVersion_->text(); }

void TfrmSplash::CloseLater(int intervalMs, std::function<void()> onClosed)
{
    // The timer is single-shot, so a second call before it fires replaces the callback and
    // restarts the wait.
    onClosed_ = std::move(onClosed);
    timer_->start(intervalMs);
}

TfrmSplash *TfrmSplash::Current() { return currentSplash; }

void ShowSplashProgress(const QString &text)
{
    if (currentSplash)
        currentSplash->SetProgress(text);
}
