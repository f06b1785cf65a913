#include "uLogger.h"
#include "frameTextViewer.h"

#include "decompilerSCUMM.h"
#include "uDecoder.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uLuaUndump.h"
#include "uSCUMMHighlighter.h"

#include <Qsci/qscilexerlua.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// One marker per bookmark number 0-9.
constexpr int kFirstBookmarkMarker = 0;

} // namespace

TfrmeTextViewer::TfrmeTextViewer(QWidget *parent) : TfrmeBaseViewer(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    memoTextView = new QsciScintilla(this);
    memoTextView->setObjectName(QStringLiteral("memoTextView"));
    memoTextView->setUtf8(false);  // game text is single-byte; shown as Latin-1
    memoTextView->setReadOnly(true);
    memoTextView->setFont(EditorFont());
    memoTextView->setEolMode(QsciScintilla::EolUnix);
    layout->addWidget(memoTextView);
    synSCUMM = new TSCUMMHighlighter(EditorFont(), this);
    synSCUMM->setObjectName(QStringLiteral("synSCUMM"));
    synLua = new QsciLexerLua(this);
    synLua->setObjectName(QStringLiteral("synLua"));
    // An attached lexer's fonts take the place of the editor's own, so the Lua lexer gets the same
    // font; otherwise the text would change face when a script is shown.
    synLua->setDefaultFont(EditorFont());
    synLua->setFont(EditorFont());

    itemStructuredSource = new QAction(tr("Structured Source"), this);
    itemStructuredSource->setObjectName(QStringLiteral("itemStructuredSource"));
    itemStructuredSource->setCheckable(true);
    connect(itemStructuredSource, &QAction::toggled, this, &TfrmeTextViewer::setStructuredSource);
    // With this policy the editor emits a signal instead of opening its own menu, which lets
    // showContextMenu add an item.
    memoTextView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memoTextView, &QWidget::customContextMenuRequested, this, &TfrmeTextViewer::showContextMenu);

    // Signals are joined directly to a signal; the positions they carry are dropped, and listeners
    // ask CaretText instead.
    connect(memoTextView, &QsciScintilla::cursorPositionChanged, this, &TfrmeTextViewer::CaretChanged);
    connect(memoTextView, &QsciScintilla::selectionChanged, this, &TfrmeTextViewer::CaretChanged);
    setupBookmarkKeys();
}

QFont TfrmeTextViewer::EditorFont()
{
    QFont font(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt look for another typewriter face.
    font.setStyleHint(QFont::TypeWriter);
    // 13 pixels high at 96 dots per inch; the editor takes sizes in points only.
    font.setPointSize(10);
    return font;
}

void TfrmeTextViewer::setupBookmarkKeys()
{
    // Ctrl+Shift+digit sets or clears bookmark n on the caret's line;
    // Ctrl+digit goes to it.
    for (int n = 0; n <= 9; ++n) {
        // The marker number doubles as a bit position in Scintilla's line masks: bookmark 3 is
        // marker 3, tested with 1 << 3 = 8.
        const int marker = memoTextView->markerDefine(QsciScintilla::Bookmark, kFirstBookmarkMarker + n);
        const auto digit = Qt::Key(Qt::Key_0 + n);
        auto *toggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | digit), memoTextView);
        // The keys work only while this editor has the focus. With the default window-wide
        // context, two panes in one window would claim the same keys and neither shortcut would
        // fire plainly.
        toggle->setContext(Qt::WidgetShortcut);
        connect(toggle, &QShortcut::activated, this, [this, marker] {
            int line = 0, index = 0;
            memoTextView->getCursorPosition(&line, &index);
            const bool onThisLine = (memoTextView->markersAtLine(line) & (1u << marker)) != 0;
            memoTextView->markerDeleteAll(marker);
            if (!onThisLine)
                memoTextView->markerAdd(line, marker);
        });
        auto *go = new QShortcut(QKeySequence(Qt::CTRL | digit), memoTextView);
        go->setContext(Qt::WidgetShortcut);
        connect(go, &QShortcut::activated, this, [this, marker] {
            const int line = memoTextView->markerFindNext(0, 1u << marker);
            if (line >= 0)
                memoTextView->setCursorPosition(line, 0);
        });
    }
}

bool TfrmeTextViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    TfrmeBaseViewer::Load(fileName, block, decoder);
    auto *text = dynamic_cast<TTextDecoder *>(decoder);
    if (!text)
        return false;
    if (auto *decompiler = dynamic_cast<TSCUMMDecompiler *>(decoder)) {
        const QSignalBlocker quiet(itemStructuredSource);
        itemStructuredSource->setChecked(decompiler->Structured());
    }
    // Repainting is off while the text is swapped, so each return below has to turn it on again.
    memoTextView->setUpdatesEnabled(false);
    try {
        memoTextView->clear();
        const std::string file = DecoderFileName();
        switch (text->GetHighlighting(file, block)) {
        case thPlain:
            // Without a lexer the editor's own font counts again, so it is set anew.
            memoTextView->setLexer(nullptr);
            memoTextView->setFont(EditorFont());
            break;
        case thLua:
            memoTextView->setLexer(synLua);
            break;
        case thSCUMMDecompiled:
            memoTextView->setLexer(synSCUMM);
            break;
        default:
            break;
        }
        std::vector<std::string> lines;
        text->Decode(file, block, lines);
        QString all;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Line ends go between lines only: "a" and "b" become "a\nb", with no empty line after
            // the last.
            if (i > 0)
                all += QLatin1Char('\n');
            // Latin-1 turns each byte into the character of the same code, and the explicit length
            // keeps zero bytes inside a line.
            all += QString::fromLatin1(lines[i].data(), qsizetype(lines[i].size()));
        }
        memoTextView->setText(all);
    } catch (const EDelvorinError &e) {
        // The editor was cleared before decoding, so the pane is left empty after this failure.
        memoTextView->setUpdatesEnabled(true);
        ReportError(QString::fromStdString(e.what()));
        return false;
    } catch (const ELuaError &e) {
        // A damaged compiled script: the pane stays open showing the reason,
        // which also goes to the log.
        memoTextView->setLexer(nullptr);
        memoTextView->setText(QString::fromStdString(e.what()));
        memoTextView->setUpdatesEnabled(true);
        ReportError(QString::fromStdString(e.what()));
        return true;
    }
    memoTextView->setUpdatesEnabled(true);
    // Listeners are told even if the caret stands where it did before, since the text around it is
    // new.
    emit CaretChanged();
    return true;
}

bool TfrmeTextViewer::OffersStructuredSource() const
{
    return dynamic_cast<TSCUMMDecompiler *>(Decoder()) != nullptr;
}

void TfrmeTextViewer::showContextMenu(const QPoint &position)
{
    // The caller owns this menu. Deleting it below leaves itemStructuredSource alive, because that
    // action belongs to the pane and is only lent to the menu.
    QMenu *menu = memoTextView->createStandardContextMenu();
    if (!menu)
        return;
    if (OffersStructuredSource()) {
        menu->addSeparator();
        menu->addAction(itemStructuredSource);
    }
    menu->exec(memoTextView->mapToGlobal(position));
    delete menu;
}

void TfrmeTextViewer::setStructuredSource(bool structured)
{
    auto *decompiler = dynamic_cast<TSCUMMDecompiler *>(Decoder());
    if (!decompiler || !Block() || decompiler->Structured() == structured)
        return;
    decompiler->SetStructured(structured);
    Load(FileName(), *Block(), decompiler);
}

QString TfrmeTextViewer::CaretText() const
{
    int line = 0, index = 0;
    memoTextView->getCursorPosition(&line, &index);
    return QString::fromStdString(Format("%5d : %5d", {line + 1, index + 1}));
}
