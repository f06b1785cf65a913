#pragma once
// The View > Zoom In / Zoom Out commands of the viewers whose frames zoom in
// steps between their MinZoom and MaxZoom.
#include "compDelegatingAction.h"

template <class TFrame>
bool IsZoomActionEnabled(const TFrame *frame, int actionId)
{
    if (!frame)
        return false;
    switch (actionId) {
    case ActionID::ViewZoomIn: return frame->Zoom() < TFrame::MaxZoom;
    case ActionID::ViewZoomOut: return frame->Zoom() > TFrame::MinZoom;
    default: return false;
    }
}

template <class TFrame>
void ExecuteZoomAction(TFrame *frame, int actionId)
{
    if (IsZoomActionEnabled<TFrame>(frame, actionId))
        frame->SetZoom(frame->Zoom() + (actionId == ActionID::ViewZoomIn ? 1 : -1));
}
