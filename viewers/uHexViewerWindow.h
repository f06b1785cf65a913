#pragma once
// The hex viewer as the viewer registry's kind-0 viewer: it has panes of its
// own making, so it joins through this small owner of its window.
#include "uViewerWindow.h"

#include <memory>

class TfrmHexViewer;

class THexViewerWindow : public IViewerWindow {
public:
    explicit THexViewerWindow(const TViewerEnvironment &environment);
    ~THexViewerWindow() override;

    static QString ViewerName();
    static int KindNumber();
    static QString ButtonCaptionFormat();

    QWidget *Window() override;
    // Shows the block's stored bytes with its file's key; the decoder is unused.
    void View(const QString &fileName, TBlock &block, TDecoder *decoder) override;
    int PaneCount() const override;
    void CloseFilePanes(const QString &fileName) override;
    void CloseAllPanes() override;

    TfrmHexViewer &HexViewer() { return *window_; }

private:
    TViewerEnvironment environment_;
    std::unique_ptr<TfrmHexViewer> window_;
};
