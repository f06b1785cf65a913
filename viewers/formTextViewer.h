#pragma once
// The text viewer: text panes over a status bar with the caret position;
// copy, select all, find and search again.
#include "formBaseViewer.h"
#include "uSearchInfo.h"

#include <functional>

class QLabel;
class QStatusBar;
class TfrmeTextViewer;

class TfrmTextViewer : public TfrmBaseViewer {
    Q_OBJECT
public:
    static QString ViewerName() { return QStringLiteral("Text Viewer"); }
    static int KindNumber();
    static QString ButtonCaptionFormat() { return QStringLiteral("View %s"); }

    explicit TfrmTextViewer(const TViewerEnvironment &environment, QWidget *parent = nullptr);

    void UpdateCaption() override;

    bool IsActionEnabled(int actionId) const override;
    void ExecuteAction(int actionId) override;

    // The frame of the active pane, or null.
    TfrmeTextViewer *ActiveFrame() const;

    // The search options, shared by all panes.
    TSearchInfo &SearchInfo() { return searchInfo_; }
    // The find dialog, then the search (Find).
    void Find();
    // Searches with the stored options (Search Again); tells the user when
    // nothing is found. Returns whether something was.
    bool SearchAgain();

    QStatusBar *StatusBar() const { return statusBar_; }
    QString StatusText(int panel) const;

    // Tells the user something (nothing found); an information box unless
    // replaced (tests do).
    std::function<void(const QString &)> ShowMessage;

protected:
    TfrmeBaseViewer *CreateFrame(QWidget *page) override;

private:
    void updateStatus();

    TSearchInfo searchInfo_;
    QStatusBar *statusBar_ = nullptr;
    QLabel *panels_[4] = {};
};
