#pragma once
// The informer window: what is known about the block the explorer focused
// last. "General" shows its type, place, size, description and icon; "Block
// Specific" one button per viewer or saver that can show it and the rows
// that its type's specification script outputs. "Annotator" holds the
// user's own note on the block, saved as it is typed.
#include "uLogger.h"
#include "formChild.h"
#include "uDVTypes.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class TAnnotations;
class TAnnotationStore;
class TCollPanel;
class TDecoderMan;
class TDVInspector;
class TframeExplorer;
class TInformer;

class TfrmInformer : public TformChild {
    Q_OBJECT
public:
    // Shows a block with a viewer or saver (handler number) through a
    // decoder (decoder number): what a viewer button does.
    using TShowBlock = std::function<void(int handler, int decoder, TBlock &block, const QString &fileName)>;

    // Becomes the informer's block-changed handler until it goes.
    explicit TfrmInformer(TInformer &informer, QWidget *parent = nullptr);
    ~TfrmInformer() override;

    // The explorer's focused block becomes the informer's block.
    void FollowExplorer(TframeExplorer *explorer);
    // The decoders that the buttons offer (none: no buttons); the shown
    // block is rebuilt with them.
    void SetDecoders(const TDecoderMan *decoders);
    void SetShowBlock(TShowBlock showBlock) { showBlock_ = std::move(showBlock); }

    // Rebuilds the window for the block of the named file (null: none).
    void DisplayBlock(const std::string &fileName, TBlock *block);

    // The notes the Annotator panel shows and edits (null: none; the panel
    // is then read-only). They must outlive the window.
    void SetAnnotations(TAnnotationStore *store);
    // "Edit Note...": the window and its Annotator panel come up, ready for
    // typing.
    void EditNote();
    // Saves the note as typed so far. The panel does so itself a moment after
    // typing stops, when it loses the focus and before another block is shown.
    void CommitNote();
    QPlainTextEdit *NoteEditor() const { return edNote_; }

    // The Edit menu's commands work in the note while it has the focus.
    bool IsActionEnabled(int actionId) const override;
    void ExecuteAction(int actionId) override;

    // What the window shows.
    QString TypeText() const;
    QString OffsetText() const;
    QString SizeText() const;
    QString DescriptionText() const;
    QStringList ButtonCaptions() const;
    const std::vector<QPushButton *> &ViewerButtons() const { return buttons_; }
    TDVInspector *Inspector() const { return inspector_; }
    QLabel *Icon() const { return icon_; }
    // The General panel's rows: caption label and value label.
    std::vector<std::pair<QLabel *, QLabel *>> GeneralRows() const;
    TCollPanel *GeneralPanel() const { return cpGeneral_; }
    TCollPanel *AnnotatorPanel() const { return cpAnnotator_; }
    TCollPanel *BlockSpecificPanel() const { return cpBlockSpecific_; }

    // What pressing the viewer button of that index does.
    void ViewerButtonClick(int index);

signals:
    // A note was saved: the explorer's Annotation column shows it.
    void NoteChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TButtonTarget {
        int Decoder;
        int Handler;
    };

    QWidget *createGeneralPage();
    // Places the General panel's columns after the widest caption.
    void layoutGeneral();
    QWidget *createAnnotatorPage();
    QWidget *createBlockSpecificPage();
    void showNote(const std::string &fileName, const TBlock *block);
    void clearButtons();
    void clearIcon();
    void showGeneral(const TBlock &block);
    void addButtons(const std::string &fileName, TBlock &block);

    TInformer &informer_;
    const TDecoderMan *decoders_ = nullptr;
    TShowBlock showBlock_;
    std::string fileName_;
    TBlock *block_ = nullptr;

    TCollPanel *cpGeneral_, *cpAnnotator_, *cpBlockSpecific_;
    QLabel *lbType_, *lbOffset_, *lbSize_, *lbDescription_;
    struct TGeneralRow {
        QLabel *Caption;
        QLabel *Value;
    };
    std::vector<TGeneralRow> generalRows_;
    QLabel *icon_;
    QScrollArea *sbBlockSpecific_;
    QWidget *bpViewerButtons_;
    QVBoxLayout *buttonLayout_;
    TDVInspector *inspector_;
    std::vector<QPushButton *> buttons_;
    std::vector<TButtonTarget> buttonMap_;  // button index -> decoder and handler

    // The note shown: whose it is by value, since the block may go before
    // what was typed is saved.
    struct TNoteTarget {
        TAnnotations *Notes = nullptr;
        int32_t Offset = 0;
        std::string Tag;
    };
    TAnnotationStore *notesStore_ = nullptr;
    QPlainTextEdit *edNote_ = nullptr;
    QTimer *noteTimer_ = nullptr;
    TNoteTarget noteTarget_;
    bool noteTyped_ = false;
    bool showingNote_ = false;
};
