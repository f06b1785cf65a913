#pragma once
// The View menu's zoom commands on the active pane's picture: Zoom In, Zoom
// Out, Actual Size and Fit to Window.
class TPictureView;

// False without a picture view and for commands other than these four.
bool IsZoomActionEnabled(const TPictureView *view, int actionId);
void ExecuteZoomAction(TPictureView *view, int actionId);
