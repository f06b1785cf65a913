/*
 * Shows one block at a time in three panels: its general facts, the user's note on it, and the
 * buttons and rows particular to it. DisplayBlock is the centre: the informer's OnBlockChanged
 * leads to it, and SetDecoders calls it to show the same block anew. The note has a state of its
 * own: noteTarget_ says where the text belongs, and noteTyped_ whether it differs by the user's
 * hand. CommitNote must run before that target is replaced, or typed text would be lost. Buttons
 * find their decoder and handler by index, so buttons_ and buttonMap_ are filled and emptied
 * together.
 */
#include "uLogger.h"
#include "formInformer.h"

#include "compCollPanel.h"
#include "compDVInspector.h"
#include "frameExplorer.h"
#include "uBlockIcons.h"
#include "uUpdatesPaused.h"
#include "uDecoderMan.h"
#include "uDisplayText.h"
#include "uFormat.h"
#include "uHandlerTable.h"
#include "uAnnotations.h"
#include "uInformer.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The panel heights include this title, so a page gets the difference: 113 - 17 = 96 pixels for
// the general one.
constexpr int TitleHeight = 17;
constexpr int GeneralHeight = 113;
constexpr int AnnotatorHeight = 120;
constexpr int CaptionLeft = 8;
// The least left edge of the values; layoutGeneral moves them further right when a caption needs
// it.
constexpr int ValueLeft = 80;
constexpr int FirstRowTop = 24;
constexpr int RowStep = 16;
constexpr int IconSize = 32;
constexpr int IconMargin = 8;
// Between the longest caption and the values.
constexpr int CaptionGap = 6;
// How long after the last key a note is saved by itself.
constexpr int NoteSaveDelay = 1000;
const QString NotAvailable = QStringLiteral("n/a");

// Gives a number in decimal and as eight hex digits: 4096 becomes "4096 (0x00001000)".
QString PlaceText(int32_t value) { return QString::fromStdString(Format("%d (0x%.8x)", {value, value})); }


// Holds an inspector's update lock for a scope, so that EndUpdate follows on every way out, an
// early return or an exception included. It can't be copied, since a copy would end the same
// update twice. The inspector is not owned and must outlive it.
class TInspectorUpdate {
public:
    explicit TInspectorUpdate(TDVInspector *inspector) : inspector_(inspector) { inspector_->BeginUpdate(); }
    ~TInspectorUpdate() { inspector_->EndUpdate(); }
    TInspectorUpdate(const TInspectorUpdate &) = delete;
    TInspectorUpdate &operator=(const TInspectorUpdate &) = delete;

private:
    TDVInspector *inspector_;
};

}  // namespace

TfrmInformer::TfrmInformer(TInformer &informer, QWidget *parent) : TformChild(parent), informer_(informer)
{
    setObjectName(QStringLiteral("frmInformer"));
    setWindowTitle(QStringLiteral("Informer"));
    setMinimumSize(280, 200);
    resize(280, 401);

    cpGeneral_ = new TCollPanel(QStringLiteral("General"), this);
    cpGeneral_->setObjectName(QStringLiteral("cpGeneral"));
    cpGeneral_->ContentLayout()->setContentsMargins(0, 0, 0, 0);
    cpGeneral_->ContentLayout()->addWidget(createGeneralPage());

    cpAnnotator_ = new TCollPanel(QStringLiteral("Annotator"), this);
    cpAnnotator_->setObjectName(QStringLiteral("cpAnnotator"));
    cpAnnotator_->ContentLayout()->setContentsMargins(0, 0, 0, 0);
    cpAnnotator_->ContentLayout()->addWidget(createAnnotatorPage());
    cpAnnotator_->SetCollapsed(true);

    cpBlockSpecific_ = new TCollPanel(QStringLiteral("Block Specific"), this);
    cpBlockSpecific_->setObjectName(QStringLiteral("cpBlockSpecific"));
    cpBlockSpecific_->ContentLayout()->setContentsMargins(0, 0, 0, 0);
    cpBlockSpecific_->ContentLayout()->addWidget(createBlockSpecificPage());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cpGeneral_);
    layout->addWidget(cpAnnotator_);
    layout->addWidget(cpBlockSpecific_, 1);
    // While "Block Specific" is folded the others stay at the top.
    layout->addStretch(0);

    // The callback holds this form's pointer, which is why the destructor takes it back.
    informer_.OnBlockChanged = [this](const std::string &fileName, TBlock *block) { DisplayBlock(fileName, block); };
    // Brings the form into its empty state. It touches widgets of all three pages, so it must come
    // after they are created.
    DisplayBlock(std::string(), nullptr);
}

// The note is saved while the editor still exists, as the child widgets go only in the base
// destructor. The informer is held by reference and must still be alive here; without the reset,
// its next block change would call into a destroyed form.
TfrmInformer::~TfrmInformer()
{
    CommitNote();
    informer_.OnBlockChanged = nullptr;
}

QWidget *TfrmInformer::createGeneralPage()
{
    auto *page = new QWidget(cpGeneral_);
    page->setObjectName(QStringLiteral("pnlGeneral"));
    page->setFixedHeight(GeneralHeight - TitleHeight);
    // The places of the rows count from the top of the panel, title included.
    // Caption and value of a row share its top, its height and its alignment,
    // so that their texts stand on one line.
    auto addRow = [this, page](int row, const QString &caption, const char *name, int height,
                               Qt::Alignment alignment) {
        // Row 0 starts at 24 - 17 = 7 and row 3 at 7 + 48 = 55, so the description, 33 high, ends
        // at 88 within the page's 96.
        const int top = FirstRowTop - TitleHeight + row * RowStep;
        auto *captionLabel = new QLabel(caption, page);
        captionLabel->setGeometry(CaptionLeft, top, ValueLeft - CaptionLeft, height);
        captionLabel->setAlignment(alignment);
        auto *value = new QLabel(page);
        value->setObjectName(QString::fromLatin1(name));
        // The width is provisional: layoutGeneral replaces it when the page is resized.
        value->setGeometry(ValueLeft, top, 150, height);
        value->setAlignment(alignment);
        generalRows_.push_back({captionLabel, value});
        return value;
    };
    const Qt::Alignment oneLine = Qt::AlignLeft | Qt::AlignVCenter;
    lbType_ = addRow(0, QStringLiteral("Type:"), "lbType", RowStep, oneLine);
    lbOffset_ = addRow(1, QStringLiteral("Offset:"), "lbOffset", RowStep, oneLine);
    lbSize_ = addRow(2, QStringLiteral("Size:"), "lbSize", RowStep, oneLine);
    // The description wraps: its first line stands beside the caption.
    lbDescription_ = addRow(3, QStringLiteral("Description:"), "lbDescription", 33, Qt::AlignLeft | Qt::AlignTop);
    lbDescription_->setWordWrap(true);

    icon_ = new QLabel(page);
    icon_->setObjectName(QStringLiteral("imgIcon"));
    icon_->setFixedSize(IconSize, IconSize);
    // The icon sits in the top right corner whatever the width.
    auto *corner = new QHBoxLayout(page);
    // Only the icon is in this layout; the labels are placed by their geometry and may lie under
    // its empty part.
    corner->setContentsMargins(0, 4, IconMargin, 0);
    corner->addStretch(1);
    corner->addWidget(icon_, 0, Qt::AlignTop);
    // Lets eventFilter lay the rows out again when the page's size or font changes.
    page->installEventFilter(this);
    return page;
}

void TfrmInformer::layoutGeneral()
{
    if (generalRows_.empty())
        return;
    // The captions take the width of the longest one, and the values start
    // a gap after it, so that neither is cut nor do they touch.
    int widest = 0;
    for (const TGeneralRow &row : generalRows_)
        widest = std::max(widest, row.Caption->fontMetrics().horizontalAdvance(row.Caption->text()));
    // A widest caption of 70 puts the values at 8 + 70 + 6 = 84; one of 60 would give 74, so they
    // stay at 80.
    const int valueLeft = std::max(ValueLeft, CaptionLeft + widest + CaptionGap);
    const QWidget *page = generalRows_.front().Caption->parentWidget();
    // What is left beside the icon and a margin on both its sides: a page 280 wide with values at
    // 80 leaves 280 - 80 - 32 - 16 = 152. A very narrow page gives zero rather than a negative
    // width.
    const int valueWidth = std::max(0, page->width() - valueLeft - IconSize - 2 * IconMargin);
    for (const TGeneralRow &row : generalRows_) {
        // Only the horizontal places change; top and height stay as createGeneralPage set them.
        const QRect caption = row.Caption->geometry();
        row.Caption->setGeometry(CaptionLeft, caption.top(), valueLeft - CaptionLeft, caption.height());
        row.Value->setGeometry(valueLeft, caption.top(), valueWidth, caption.height());
    }
}

QWidget *TfrmInformer::createAnnotatorPage()
{
    auto *page = new QWidget(cpAnnotator_);
    page->setFixedHeight(AnnotatorHeight - TitleHeight);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    edNote_ = new QPlainTextEdit(page);
    edNote_->setObjectName(QStringLiteral("edNote"));
    // Tab moves on to the next widget instead of entering a tab character, and the lost focus then
    // saves the note.
    edNote_->setTabChangesFocus(true);
    edNote_->installEventFilter(this);
    layout->addWidget(edNote_);
    noteTimer_ = new QTimer(this);
    noteTimer_->setSingleShot(true);
    noteTimer_->setInterval(NoteSaveDelay);
    connect(noteTimer_, &QTimer::timeout, this, &TfrmInformer::CommitNote);
    connect(edNote_, &QPlainTextEdit::textChanged, this, [this] {
        // Filling the editor from showNote sends textChanged as well. Without this check a note
        // merely shown would count as typed and be saved back.
        if (showingNote_)
            return;
        noteTyped_ = true;
        // Starting a running timer begins its interval anew, so the save waits for a pause in the
        // typing.
        noteTimer_->start();
    });
    return page;
}

QWidget *TfrmInformer::createBlockSpecificPage()
{
    sbBlockSpecific_ = new QScrollArea(cpBlockSpecific_);
    sbBlockSpecific_->setObjectName(QStringLiteral("sbBlockSpecific"));
    // The content follows the width of the view, so the inspector widens with the window, while
    // its fixed height makes the area scroll.
    sbBlockSpecific_->setWidgetResizable(true);
    sbBlockSpecific_->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    bpViewerButtons_ = new QWidget(content);
    bpViewerButtons_->setObjectName(QStringLiteral("bpViewerButtons"));
    buttonLayout_ = new QVBoxLayout(bpViewerButtons_);
    buttonLayout_->setContentsMargins(2, 2, 2, 2);
    buttonLayout_->setSpacing(2);

    inspector_ = new TDVInspector(content);
    inspector_->setObjectName(QStringLiteral("Inspector"));

    column->addWidget(bpViewerButtons_);
    column->addWidget(inspector_);
    column->addStretch(1);
    // The scroll area takes ownership of the content, which was created without a parent. It is
    // handed over once its layout is in place, as QScrollArea asks.
    sbBlockSpecific_->setWidget(content);
    return sbBlockSpecific_;
}

// Links both ways: the focused block comes in, and a changed note goes out to the explorer. Call
// it once for each explorer, as every call adds the connections again.
void TfrmInformer::FollowExplorer(TframeExplorer *explorer)
{
    connect(explorer, &TframeExplorer::BlockFocused, this, [this](const QString &fileName, TBlock *block) {
        informer_.SetBlock(fileName.toStdString(), block);
    });
    connect(this, &TfrmInformer::NoteChanged, explorer, &TframeExplorer::NotesChanged);
}

// The block is shown anew because its buttons depend on the decoders. The pointer is kept, so the
// decoders must live as long as they are set here.
void TfrmInformer::SetDecoders(const TDecoderMan *decoders)
{
    decoders_ = decoders;
    DisplayBlock(fileName_, block_);
}

void TfrmInformer::clearButtons()
{
    // A button may be the one whose click leads here: it goes once its
    // signal is over.
    for (QPushButton *button : buttons_) {
        // The button leaves the view and the layout at once, making room for the new ones; only
        // its destruction waits for the event loop.
        button->hide();
        buttonLayout_->removeWidget(button);
        button->setParent(nullptr);
        button->deleteLater();
    }
    buttons_.clear();
    buttonMap_.clear();
}

void TfrmInformer::clearIcon()
{
    QPixmap blank(IconSize, IconSize);
    blank.fill(palette().color(QPalette::Button));
    icon_->setPixmap(blank);
}

void TfrmInformer::showGeneral(const TBlock &block)
{
    // A block without a Spec shows its own name as the type, with no description and a plain icon.
    lbType_->setText(block.Spec ? DisplayText(block.Spec->Tag) : DisplayText(block.Name));
    lbOffset_->setText(PlaceText(block.Offset));
    lbSize_->setText(PlaceText(block.Size));
    lbDescription_->setText(block.Spec ? DisplayText(block.Spec->Description) : QString());
    QPixmap picture(IconSize, IconSize);
    // A new pixmap has undefined contents, so the ground is painted first; it also shows through
    // where the glyph is transparent, and stands alone when there is no glyph.
    picture.fill(palette().color(QPalette::Button));
    if (block.Spec) {
        const QPixmap glyph = BlockIconPixmap(block.Spec->ImageIndex, IconSize);
        if (!glyph.isNull()) {
            QPainter painter(&picture);
            painter.drawPixmap(0, 0, glyph);
        }
    }
    icon_->setPixmap(picture);
}

void TfrmInformer::addButtons(const std::string &fileName, TBlock &block)
{
    if (!decoders_)
        return;
    for (const TInformerButton &entry : InformerButtons(*decoders_, fileName, block)) {
        // Taken before the button is added, so it is the button's place in both lists: the first
        // is 0 and named "btnViewer0". The click handler keeps it by value.
        const int index = static_cast<int>(buttons_.size());
        auto *button = new QPushButton(DisplayText(entry.Caption), bpViewerButtons_);
        button->setObjectName(QStringLiteral("btnViewer%1").arg(index));
        connect(button, &QPushButton::clicked, this, [this, index] { ViewerButtonClick(index); });
        buttonLayout_->addWidget(button);
        buttons_.push_back(button);
        buttonMap_.push_back({entry.DecoderNumber, entry.HandlerNumber});
    }
}

// Replaces everything shown by the given block, or by "n/a" and empty panels when it is null. The
// block is kept as a pointer for later clicks and for SetDecoders, so it must stay alive until
// another one, or null, is displayed.
void TfrmInformer::DisplayBlock(const std::string &fileName, TBlock *block)
{
    // What was typed belongs to the block shown until now.
    CommitNote();
    // Replaces noteTarget_ and clears noteTyped_, hence only after the commit.
    showNote(fileName, block);
    // Both guards last until the function returns, so old buttons and rows give way to the new
    // ones without the steps between being drawn.
    TUpdatesPaused buttonsPaused(bpViewerButtons_);
    TInspectorUpdate inspectorUpdate(inspector_);
    inspector_->Clear();
    clearButtons();
    // SetDecoders passes fileName_ itself as the argument; the conditional makes a copy first, so
    // the assignment does not disturb it.
    fileName_ = block ? fileName : std::string();
    block_ = block;

    if (!block) {
        for (QLabel *label : {lbType_, lbOffset_, lbSize_, lbDescription_})
            label->setText(NotAvailable);
        clearIcon();
        return;
    }
    showGeneral(*block);
    addButtons(fileName, *block);
    // What the block is to the game comes first, then what its type's script says.
    for (const auto &[label, text] : TInformer::ResourceRows(informer_.Identify(fileName, *block)))
        inspector_->AddRow(DisplayText(label), DisplayText(text));
    // Each label and text the script hands over becomes a row below the resource rows.
    informer_.RunScript(fileName, *block, [this](const std::string &label, const std::string &text) {
        inspector_->AddRow(DisplayText(label), DisplayText(text));
    });
}

void TfrmInformer::ViewerButtonClick(int index)
{
    // Does nothing without a block, for an index that has no button, or while no showBlock_ is
    // set.
    if (!block_ || index < 0 || index >= static_cast<int>(buttonMap_.size()) || !showBlock_)
        return;
    // A copy, because the call below may lead back to DisplayBlock, which empties buttonMap_.
    const TButtonTarget target = buttonMap_[static_cast<size_t>(index)];
    showBlock_(target.Handler, target.Decoder, *block_, QString::fromStdString(fileName_));
}

std::vector<std::pair<QLabel *, QLabel *>> TfrmInformer::GeneralRows() const
{
    std::vector<std::pair<QLabel *, QLabel *>> rows;
    for (const TGeneralRow &row : generalRows_)
        rows.emplace_back(row.Caption, row.Value);
    return rows;
}

QString TfrmInformer::TypeText() const { return lbType_->text(); }
QString TfrmInformer::OffsetText() const { return lbOffset_->text(); }
QString TfrmInformer::SizeText() const { return lbSize_->text(); }
QString TfrmInformer::DescriptionText() const { return lbDescription_->text(); }

QStringList TfrmInformer::ButtonCaptions() const
{
    QStringList captions;
    for (const QPushButton *button : buttons_)
        captions << button->text();
    return captions;
}

// ---- the Annotator ------------------------------------------------------------

void TfrmInformer::SetAnnotations(TAnnotationStore *store)
{
    // The typed text goes to the store it was written for. noteTarget_ still points to that
    // store's notes, so the old store must be alive during this call.
    CommitNote();
    notesStore_ = store;
    showNote(fileName_, block_);
}

// Points the editor at a block's note, found by the file, the block's offset and its tag. Without
// a store, a block, its Spec or a file name there is no target, and the editor is empty and
// read-only. Unsaved text is dropped here, so callers commit first.
void TfrmInformer::showNote(const std::string &fileName, const TBlock *block)
{
    noteTimer_->stop();
    noteTyped_ = false;
    noteTarget_ = {};
    if (notesStore_ && block && block->Spec && !fileName.empty())
        noteTarget_ = {notesStore_->ForFile(fileName), block->Offset, block->Spec->Tag};
    showingNote_ = true;
    // Setting the whole text also resets the undo history, so Undo can't bring back the note of
    // another block.
    edNote_->setPlainText(noteTarget_.Notes
                              ? QString::fromStdString(noteTarget_.Notes->Note(noteTarget_.Offset, noteTarget_.Tag))
                              : QString());
    showingNote_ = false;
    edNote_->setReadOnly(!noteTarget_.Notes);
    edNote_->setPlaceholderText(noteTarget_.Notes ? QStringLiteral("Your note on this block") : QString());
}

// Saves the typed note, if there is one. The timer, a lost focus, a change of block or store and
// the destructor all lead here; a repeated call does nothing, as noteTyped_ is cleared by the
// first.
void TfrmInformer::CommitNote()
{
    // A save that comes before the timer makes its pending shot needless.
    noteTimer_->stop();
    if (!noteTyped_ || !noteTarget_.Notes)
        return;
    noteTyped_ = false;
    try {
        noteTarget_.Notes->SetNote(noteTarget_.Offset, noteTarget_.Tag, edNote_->toPlainText().toStdString());
    } catch (const std::runtime_error &e) {
        // The note stays with the others in memory and goes to disk with the
        // next change.
        informer_.Log().Error(Format("Cannot save the note: %s", {e.what()}));
    }
    // Sent after a failed save too, because the note in memory has changed all the same.
    emit NoteChanged();
}

void TfrmInformer::EditNote()
{
    show();
    raise();
    activateWindow();
    // The Annotator starts folded, so it is opened before its editor gets the focus.
    cpAnnotator_->SetCollapsed(false);
    edNote_->setFocus(Qt::OtherFocusReason);
}

// Watches the note editor and the general page. It only reacts to their events and then passes
// them to the base class, so both widgets still handle them as usual.
bool TfrmInformer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edNote_ && event->type() == QEvent::FocusOut)
        CommitNote();
    // The check for rows comes before front(), which must not be called on an empty list.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::FontChange) && !generalRows_.empty() &&
        watched == generalRows_.front().Caption->parentWidget())
        layoutGeneral();
    return TformChild::eventFilter(watched, event);
}

bool TfrmInformer::IsActionEnabled(int actionId) const
{
    // Edit commands apply to the note alone. The form's focusWidget() also names the child that
    // gets the focus back when the window is activated, so a command can reach the note from
    // another window. A read-only editor has no target and is empty, so even copying is off.
    if (edNote_->isReadOnly() || focusWidget() != edNote_)
        return false;
    const bool selection = edNote_->textCursor().hasSelection();
    switch (actionId) {
    case ActionID::EditUndo: return edNote_->document()->isUndoAvailable();
    case ActionID::EditRedo: return edNote_->document()->isRedoAvailable();
    case ActionID::EditCut:
    case ActionID::EditCopy:
    case ActionID::EditDelete: return selection;
    case ActionID::EditPaste: return edNote_->canPaste();
    case ActionID::EditSelectAll: return !edNote_->document()->isEmpty();
    default: return false;
    }
}

void TfrmInformer::ExecuteAction(int actionId)
{
    // The state is asked again, so a command sent while its action is disabled has no effect.
    if (!IsActionEnabled(actionId))
        return;
    switch (actionId) {
    case ActionID::EditUndo: edNote_->undo(); break;
    case ActionID::EditRedo: edNote_->redo(); break;
    case ActionID::EditCut: edNote_->cut(); break;
    case ActionID::EditCopy: edNote_->copy(); break;
    case ActionID::EditPaste: edNote_->paste(); break;
    // textCursor() returns a copy, yet the edit goes to the shared document: it can be undone, and
    // it starts the save timer like typing. Unlike Cut, it leaves the clipboard alone.
    case ActionID::EditDelete: edNote_->textCursor().removeSelectedText(); break;
    case ActionID::EditSelectAll: edNote_->selectAll(); break;
    default: break;
    }
}
