/*
 * Builds a frameless modal dialog whose last box steps through a fixed list of acknowledgements.
 * The constructor lays out the widgets, creates a single-shot timer and shows entry 0. From then
 * on showThanks and NextThanks drive each other: showThanks sets the text and arms the timer, and
 * its timeout calls NextThanks, which passes the next index back to showThanks. index_ is the
 * state that carries the cycle, and Execute sizes, centres and runs the dialog.
 */
#include "formAbout.h"

#include "uArtwork.h"
#include "uFormatQt.h"
#include "uVersion.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Each acknowledgement stays this long per character of its text.
constexpr int MsPerCharacter = 75;
}

const QStringList &Acknowledgements()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The list must not become empty, because NextThanks divides by its size.
    static const QStringList thanks = {
        QStringLiteral("The Qt Project, for Qt, the frame of every window"),
        QStringLiteral("Riverbank Computing, for QScintilla, the editor of the log and the scripts"),
        QStringLiteral("Neil Hodgson and the Scintilla contributors"),
        QStringLiteral("Jean-loup Gailly and Mark Adler, for zlib"),
        QStringLiteral("The FFmpeg developers, for the video encoders and the AVI writer"),
        QStringLiteral("Google, for GoogleTest, which keeps the decoders honest"),
        QStringLiteral("Google, for Google Benchmark"),
        QStringLiteral("The GCC developers"),
        QStringLiteral("Kitware and the CMake developers"),
        QStringLiteral("The Ninja build system"),
        QStringLiteral("The Debian project, for packaging all of the above"),
        QStringLiteral("Everybody who took apart the SCUMM resource formats and wrote down what they found"),
        QStringLiteral("The authors of the open game engines, for their file format notes"),
        QStringLiteral("The game preservation community"),
        QStringLiteral("The makers of the games, for years of fun"),
        QStringLiteral("Everybody who tested early builds"),
        QStringLiteral("Everybody who sent in a bug report"),
        QStringLiteral("Everybody who asked for a feature"),
        QStringLiteral("The translators of the games' texts"),
        QStringLiteral("The composers of the games' music"),
        QStringLiteral("The artists who drew every room"),
        QStringLiteral("The people who keep old game files safe"),
        QStringLiteral("Three-headed monkeys everywhere"),
        QStringLiteral("The insult sword fighting masters"),
        QStringLiteral("Everybody who ever used a rubber chicken with a pulley in the middle"),
        QStringLiteral("You, for using Delvorin"),
    };
    return thanks;
}

TfrmAbout::TfrmAbout(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("frmAbout"));
    auto *layout = new QVBoxLayout(this);
    auto *logo = new QLabel;
    logo->setPixmap(DrawLogo());
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);
    auto addLine = [layout](const QString &text, const QString &name) {
        auto *label = new QLabel(text);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
        return label;
    };
    addLine(FormatText("Version %s", {Arg(GetVersionText(false))}), QStringLiteral("lbVersion"));
    addLine(QStringLiteral("Written by the Delvorin developers."), QStringLiteral("lbAuthor"));
    addLine(QStringLiteral("Delvorin is not affiliated with, endorsed or sponsored by the makers or publishers of "
                           "the games whose files it reads. All trademarks belong to their owners."),
            QStringLiteral("lbDisclaimer"));
    // The documentation shipped beside the program, linked when it is there.
    const QString documentation = DocumentationPath();
    const QString name = QString::fromLatin1(DocumentationFileName);
    // The two-argument arg() fills both markers in one pass, so a percent sign in the path cannot
    // be taken for a marker. The URL is HTML-escaped because it lands inside a quoted attribute.
    QLabel *link = addLine(
        QFileInfo::exists(documentation)
            ? QStringLiteral("Documentation: <a href=\"%1\">%2</a>, beside the program")
                  .arg(QUrl::fromLocalFile(documentation).toString().toHtmlEscaped(), name)
            : QStringLiteral("Documentation: %1, which comes with the program's sources").arg(name),
        QStringLiteral("lbDocumentation"));
    link->setOpenExternalLinks(true);
    auto *box = new QGroupBox(QStringLiteral("Thanks"));
    lbThanks_ = new QLabel;
    lbThanks_->setObjectName(QStringLiteral("lbThanks"));
    lbThanks_->setWordWrap(true);
    lbThanks_->setMinimumHeight(36);
    (new QVBoxLayout(box))->addWidget(lbThanks_);
    layout->addWidget(box);
    setFixedWidth(440);

    // The timer has to exist before showThanks(0) starts it. It is single-shot because the
    // interval depends on the text and is set anew for each entry.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &TfrmAbout::NextThanks);
    showThanks(0);
}

void TfrmAbout::showThanks(int index)
{
    index_ = index;
    const QString text = Acknowledgements().value(index);
    lbThanks_->setText(QStringLiteral("... ") + text);
    // "The GCC developers" has 18 characters and stays 18 * 75 = 1350 ms; the "... " prefix is not
    // counted. Starting a timer that is still running restarts it, so calling NextThanks early
    // gives the next entry its full time.
    timer_->start(MsPerCharacter * static_cast<int>(text.size()));
}

// The remainder wraps the cycle: with 26 entries, index 25 is followed by 26 % 26 = 0.
void TfrmAbout::NextThanks() { showThanks((index_ + 1) % static_cast<int>(Acknowledgements().size())); }

QString TfrmAbout::ThanksText() const { return lbThanks_->text(); }

void TfrmAbout::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    accept();
}

void TfrmAbout::Execute(QWidget *parent)
{
    TfrmAbout about(parent);
    // The size must be final before rect() is used for centring. In a 1000 by 800 area at the
    // origin, a 440 by 300 dialog goes to (499 - 219, 399 - 149) = (280, 250).
    about.adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        about.move(screen->availableGeometry().center() - about.rect().center());
    about.exec();
}
