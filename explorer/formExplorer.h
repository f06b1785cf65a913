#pragma once
// The explorer tool window: holds the explorer frame, takes its caption,
// shows itself while a file is shown and hides when none is.
#include "frameExplorer.h"  // first, see there
#include "formChild.h"

class TformExplorer : public TformChild {
    Q_OBJECT
public:
    TformExplorer(TAnalyzer &analyzer, TSCUMMFileHandler &files, TStatus &status, const TLogger &log,
                  QWidget *parent = nullptr);

    TframeExplorer *Explorer() const { return frame_; }

    bool IsActionEnabled(int actionId) const override { return frame_->IsActionEnabled(actionId); }
    bool IsActionChecked(int actionId) const override { return frame_->IsActionChecked(actionId); }
    void ExecuteAction(int actionId) override { frame_->ExecuteAction(actionId); }
    bool BringToFrontAfterAction(int actionId) const override { return frame_->BringToFrontAfterAction(actionId); }

private:
    void windowUpdated();

    TframeExplorer *frame_;
};
