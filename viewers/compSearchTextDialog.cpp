/*
 * Builds the find or replace form for a single call, fills it from SearchInfo and runs it modally.
 */
#include "compSearchTextDialog.h"

#include "formFindTextDialog.h"
#include "formReplaceTextDialog.h"

#include <memory>

bool TSearchTextDialog::Execute(bool replace)
{
    std::unique_ptr<TfrmFindTextDialog> form;
    if (replace)
        form = std::make_unique<TfrmReplaceTextDialog>(owner_);
    else
        form = std::make_unique<TfrmFindTextDialog>(owner_);
    form->SetSearchInfo(SearchInfo);
    // Any result code other than Rejected counts as confirmed.
    const bool confirmed = form->exec() != QDialog::Rejected;
    if (confirmed)
        form->GetSearchInfo(SearchInfo);
    return confirmed;
}
