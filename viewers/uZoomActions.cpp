/*
 * Maps the zoom command ids to calls on a picture view: one function decides whether a command
 * applies, and the other carries it out only if it does.
 */
#include "uZoomActions.h"

#include "compDelegatingAction.h"
#include "compPictureView.h"

bool IsZoomActionEnabled(const TPictureView *view, int actionId)
{
    if (!view)
        return false;
    switch (actionId) {
    case ActionID::ViewZoomIn: return view->CanZoomIn();
    case ActionID::ViewZoomOut: return view->CanZoomOut();
    case ActionID::ViewZoomActual:
    case ActionID::ViewZoomFit: return !view->Picture().isNull();
    default: return false;
    }
}

void ExecuteZoomAction(TPictureView *view, int actionId)
{
    // This also turns away a null view, so the calls below can use the pointer unchecked.
    if (!IsZoomActionEnabled(view, actionId))
        return;
    switch (actionId) {
    case ActionID::ViewZoomIn: view->ZoomIn(); break;
    case ActionID::ViewZoomOut: view->ZoomOut(); break;
    case ActionID::ViewZoomActual: view->ActualSize(); break;
    case ActionID::ViewZoomFit: view->FitToWindow(); break;
    default: break;
    }
}
