/*
 * Forwards numbered commands to the active delegate and copies its enabled and checked states back
 * to the actions. Each action registers itself with the list when constructed, and its trigger
 * runs Execute.
 */
#include "compDelegatingAction.h"

void TDelegatingActionList::SetActiveDelegate(IDelegateTarget *target)
{
    activeDelegate_ = target;
    UpdateActions();
}

TDelegatingAction *TDelegatingActionList::Add(TDelegatingAction *action)
{
    actions_.append(action);
    // The list does not own its actions, so a destroyed one must drop out before UpdateActions
    // walks the list again.
    connect(action, &QObject::destroyed, this, [this, action] { actions_.removeAll(action); });
    return action;
}

void TDelegatingActionList::UpdateActions()
{
    for (TDelegatingAction *action : actions_) {
        const int id = action->ActionID();
        const bool enabled = activeDelegate_ && activeDelegate_->IsActionEnabled(id);
        const bool checked = activeDelegate_ && activeDelegate_->IsActionChecked(id);
        action->setVisible(true);
        action->setEnabled(enabled);
        // A checked state needs a checkable action; the state is the delegate's.
        action->setCheckable(checked || action->isCheckable());
        action->setChecked(checked);
    }
}

void TDelegatingActionList::Execute(int actionId)
{
    if (!activeDelegate_)
        return;
    IDelegateTarget *target = activeDelegate_;
    target->ExecuteAction(actionId);
    // The command may have changed the active delegate, so the target is asked again only if it is
    // still the active one.
    if (activeDelegate_ == target && target->BringToFrontAfterAction(actionId))
        emit BringToFront(target);
    // Clicking a checkable action has already flipped its mark; this restores the delegate's
    // state.
    UpdateActions();
}

TDelegatingAction::TDelegatingAction(const QString &text, int actionId, TDelegatingActionList *list, QObject *parent)
    : QAction(text, parent), actionId_(actionId)
{
    list->Add(this);
    // The checked state comes from the delegate, not from the click.
    connect(this, &QAction::triggered, list, [this, list] { list->Execute(actionId_); });
}
