#pragma once
// The "Replace Text" dialog: the find dialog with a replacement text, the
// prompt option and a "Replace &All" button.
#include "formFindTextDialog.h"

class TfrmReplaceTextDialog : public TfrmFindTextDialog {
    Q_OBJECT
public:
    // exec() returns this when "Replace &All" closed the dialog.
    static constexpr int ReplaceAllResult = 2;

    explicit TfrmReplaceTextDialog(QWidget *parent = nullptr);

    void SetSearchInfo(const TSearchInfo &info) override;
    // Also sets "replace all" exactly when "Replace &All" closed the dialog.
    void GetSearchInfo(TSearchInfo &info) const override;

    QComboBox *cbReplaceText = nullptr;
    QCheckBox *xbPrompt = nullptr;
    QPushButton *btnReplaceAll = nullptr;
};
