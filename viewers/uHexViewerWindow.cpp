/*
 * Passes viewer calls on to a hex viewer window it owns and adds the logger, the multiple-blocks
 * setting, the file's key and the block's caption from the environment.
 */
#include "uHexViewerWindow.h"

#include "formHexViewer.h"
#include "uBlockNames.h"
#include "uDVTypes.h"
#include "uFileHandler.h"

THexViewerWindow::THexViewerWindow(const TViewerEnvironment &environment)
    : environment_(environment), window_(std::make_unique<TfrmHexViewer>())
{
    window_->SetLogger(environment_.Log);
    window_->SetMultipleBlocks(environment_.AllowMultipleBlocks());
}

// Defined here, where TfrmHexViewer is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete the window.
THexViewerWindow::~THexViewerWindow() = default;

QString THexViewerWindow::ViewerName() { return TfrmHexViewer::ViewerName(); }
int THexViewerWindow::KindNumber() { return TfrmHexViewer::KindNumber(); }
QString THexViewerWindow::ButtonCaptionFormat() { return TfrmHexViewer::ButtonCaptionFormat(); }

QWidget *THexViewerWindow::Window() { return window_.get(); }

void THexViewerWindow::View(const QString &fileName, TBlock &block, TDecoder *)
{
    // Stays 0 when no file handler was given or it has no file of that name.
    uint8_t key = 0;
    if (environment_.Files) {
        if (const TSCUMMFile *file = environment_.Files->GetFile(fileName.toStdString()))
            key = file->XorKey();
    }
    // Asked again at each view, since the callback's answer may have changed since construction.
    window_->SetMultipleBlocks(environment_.AllowMultipleBlocks());
    window_->View(fileName, block, key, QString::fromStdString(BlockCaption(environment_.IdentityOf(fileName, block))));
}

int THexViewerWindow::PaneCount() const { return window_->PaneCount(); }
void THexViewerWindow::CloseFilePanes(const QString &fileName) { window_->CloseFilePanes(fileName); }
void THexViewerWindow::CloseAllPanes() { window_->CloseAllPanes(); }
