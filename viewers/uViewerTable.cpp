/*
 * Turns the rows of the handler table into a viewer registry and its savers. Viewer rows are
 * matched to a window class by name, saver rows to a saver by kind, and a row without a match is
 * still entered as a reserved handler. Window classes are handed over as descriptions that can
 * make a window later, whereas savers are built at once and owned by the set.
 */
#include "uViewerTable.h"

#include "formBoxViewer.h"
#include "formCostumeViewer.h"
#include "formFontViewer.h"
#include "formImageViewer.h"
#include "formPaletteViewer.h"
#include "formRoomViewer.h"
#include "formSoundViewer.h"
#include "formTextViewer.h"
#include "formVideoViewer.h"
#include "uBinarySaver.h"
#include "uDecoderRecords.h"
#include "uHandlerTable.h"
#include "uHexViewerWindow.h"
#include "uSoundSaver.h"
#include "uVideoSaver.h"

#include <optional>

namespace {

// The window class of a viewer row. A viewer window class joins by one line
// here (and its row in the handler table).
std::optional<TViewerClass> windowClassFor(const THandlerInfo &row)
{
    const QString name = QString::fromStdString(row.ViewerName);
    if (name == THexViewerWindow::ViewerName())
        return ViewerClassOf<THexViewerWindow>();
    if (name == TfrmTextViewer::ViewerName())
        return ViewerClassOf<TfrmTextViewer>();
    if (name == TfrmImageViewer::ViewerName())
        return ViewerClassOf<TfrmImageViewer>();
    if (name == TfrmBoxViewer::ViewerName())
        return ViewerClassOf<TfrmBoxViewer>();
    if (name == TfrmRoomViewer::ViewerName())
        return ViewerClassOf<TfrmRoomViewer>();
    if (name == TfrmPaletteViewer::ViewerName())
        return ViewerClassOf<TfrmPaletteViewer>();
    if (name == TfrmCostumeViewer::ViewerName())
        return ViewerClassOf<TfrmCostumeViewer>();
    if (name == TfrmVideoViewer::ViewerName())
        return ViewerClassOf<TfrmVideoViewer>();
    if (name == TfrmFontViewer::ViewerName())
        return ViewerClassOf<TfrmFontViewer>();
    if (name == TfrmSoundViewer::ViewerName())
        return ViewerClassOf<TfrmSoundViewer>();
    // An unknown name is no error: the constructor then reserves the row instead.
    return std::nullopt;
}

// The saver of a saver row; likewise.
std::unique_ptr<TBaseSaver> saverFor(const THandlerInfo &row, const TViewerEnvironment &environment)
{
    // The kind decides here, not the name, so two saver rows of one kind each get their own
    // object.
    if (row.Kind == dkBinary)
        return std::make_unique<TBinarySaver>(environment);
    if (row.Kind == dkVideo)
        return std::make_unique<TVideoSaver>(environment);
    if (row.Kind == dkSound)
        return std::make_unique<TSoundSaver>(environment);
    return nullptr;
}

} // namespace

TViewerSet::TViewerSet(const TViewerEnvironment &environment)
    : manager_(std::make_unique<TViewerMan>(environment))
{
    TViewerMan &man = *manager_;
    // Each pass makes exactly one call on the registry, in table order; skipping a row would break
    // the shared numbering.
    for (const THandlerInfo &row : HandlerTable()) {
        if (!row.IsSaver) {
            if (std::optional<TViewerClass> windowClass = windowClassFor(row))
                man.RegisterViewer(std::move(*windowClass));
            else
                man.ReserveHandler(row.Kind, false, QString::fromStdString(row.ViewerName),
                                   QString::fromStdString(row.CaptionFormat));
        } else if (std::unique_ptr<TBaseSaver> saver = saverFor(row, environment)) {
            // Stored before it is registered, because the registry is given a reference. Growth of
            // the vector moves only the pointers, so the saver itself stays where it is.
            savers_.push_back(std::move(saver));
            man.RegisterSaver(*savers_.back());
        } else {
            man.ReserveHandler(row.Kind, true, {}, QString::fromStdString(row.CaptionFormat));
        }
    }
}

// manager_ is declared after savers_ and would be destroyed first anyway; the explicit reset keeps
// that order even if the fields are rearranged.
TViewerSet::~TViewerSet()
{
    // The registry (and its windows) before the savers it lists.
    manager_.reset();
}
