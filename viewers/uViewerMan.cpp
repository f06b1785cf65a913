/*
 * Keeps one record per handler number and sends blocks to the viewer window or saver behind it.
 * Records are added but never removed, so a number stays valid for as long as the registry lives.
 * A viewer's window is created the first time a block is shown with it and then reused, while the
 * lookup methods only read the records and give a neutral answer for unknown numbers.
 */
#include "uLogger.h"
#include "uViewerMan.h"

#include "uBaseSaver.h"
#include "uDecoder.h"
#include "uDecoderMan.h"
#include "uErrors.h"
#include "uFormat.h"

#include <QWidget>

TViewerMan::TViewerMan(TViewerEnvironment environment) : environment_(std::move(environment)) {}

TViewerMan::~TViewerMan()
{
    // Windows first: their frames give back decoder handles on the way out.
    for (auto &entry : records_)
        entry.second.Window.reset();
}

int TViewerMan::RegisterViewer(TViewerClass viewerClass)
{
    // The count must be read before the new record goes into the map, since inserting raises it:
    // with three records the next handler is 3.
    const int handler = HandlerCount();
    TRecord &record = records_[handler];
    // Read before the class description is moved away on the next line.
    record.Kind = viewerClass.KindNumber;
    record.Class = std::move(viewerClass);
    return handler;
}

int TViewerMan::RegisterSaver(TBaseSaver &saver)
{
    const int handler = HandlerCount();
    TRecord &record = records_[handler];
    record.Kind = saver.KindNumber();
    record.IsSaver = true;
    // Only the address is kept, so the saver must live as long as blocks may be sent to it.
    record.Saver = &saver;
    return handler;
}

int TViewerMan::ReserveHandler(int kind, bool isSaver, const QString &viewerName, const QString &captionFormat)
{
    const int handler = HandlerCount();
    TRecord &record = records_[handler];
    record.Kind = kind;
    record.IsSaver = isSaver;
    if (isSaver) {
        record.ReservedCaption = captionFormat;
    } else {
        record.Class.ViewerName = viewerName;
        record.Class.KindNumber = kind;
        // Captures its own copy of the format, because the parameter is a reference that may end
        // with this call. Create stays unset, which is how the other methods recognise a reserved
        // viewer.
        record.Class.ButtonCaptionFormat = [captionFormat](TBlock &) { return captionFormat; };
    }
    return handler;
}

const TViewerMan::TRecord *TViewerMan::record(int handler) const
{
    const auto it = records_.find(handler);
    return it == records_.end() ? nullptr : &it->second;
}

TDecoder *TViewerMan::decoder(int number) const
{
    return decoders_ ? decoders_->GetDecoder(number) : nullptr;
}

void TViewerMan::logError(const std::string &message) const
{
    if (environment_.Log)
        environment_.Log->Error(message);
}

void TViewerMan::EnumHandlers(int kind, int decoderNumber,
                              const std::function<void(int handler, int decoder)> &callback) const
{
    if (!callback)
        return;
    // Runs over a separate list of numbers, so a callback that registers another handler does not
    // disturb the loop.
    for (int handler : HandlersOfKind(kind))
        callback(handler, decoderNumber);
}

std::vector<int> TViewerMan::HandlersOfKind(int kind) const
{
    std::vector<int> handlers;
    // The map is ordered by handler number, so the result is in registration order.
    for (const auto &[handler, record] : records_)
        if (record.Kind == kind)
            handlers.push_back(handler);
    return handlers;
}

void TViewerMan::ShowBlock(int handler, int decoderNumber, TBlock &block, const QString &fileName)
{
    ShowBlockWith(handler, decoder(decoderNumber), block, fileName);
}

// The decoder may be null here; it is handed on unchecked, and the viewer or saver has to deal
// with that.
void TViewerMan::ShowBlockWith(int handler, TDecoder *decoder, TBlock &block, const QString &fileName)
{
    const auto it = records_.find(handler);
    if (it == records_.end())
        return;
    TRecord &record = it->second;
    if (record.IsSaver) {
        // A reserved saver has no object behind it, so the call ends without doing anything.
        if (!record.Saver)
            return;
        try {
            // Only EDelvorinError and types derived from it are logged; other exceptions reach the
            // caller.
            record.Saver->Save(fileName, block, decoder);
        } catch (const EDelvorinError &e) {
            logError(e.what());
        }
        return;
    }
    // Creation lies outside the try block, so a failure while making the window goes to the caller
    // and the next call tries again.
    if (!record.Window && record.Class.Create)
        record.Window = record.Class.Create(environment_);
    if (!record.Window)
        return;
    try {
        record.Window->View(fileName, block, decoder);
    } catch (const EDelvorinError &e) {
        // Viewers are expected to handle their own decoding failures; the wording marks one that
        // slipped through to the registry.
        logError(Format("%s (THIS SHOULD REALLY NOT BE HANDLED BY ME (I'M VIEWERMAN) Tell Orvin about it!)",
                        {e.what()}));
    }
}

QString TViewerMan::GetHandlerCaption(int handler, TBlock &block) const
{
    const TRecord *r = record(handler);
    if (!r)
        return {};
    // A reserved saver answers with its stored text. A reserved viewer needs no case of its own,
    // as its caption function returns the stored format.
    if (r->IsSaver)
        return r->Saver ? r->Saver->ButtonCaptionFormat(block) : r->ReservedCaption;
    return r->Class.ButtonCaptionFormat ? r->Class.ButtonCaptionFormat(block) : QString();
}

// The registry keeps ownership of the window. A viewer that has not shown a block yet also gives
// null.
IViewerWindow *TViewerMan::GetViewerWindow(int handler) const
{
    const TRecord *r = record(handler);
    return r ? r->Window.get() : nullptr;
}

int TViewerMan::FindViewer(std::type_index viewerClass) const
{
    // The Create test passes over reserved viewers, whose Type was never filled in from a window
    // class.
    for (const auto &[handler, record] : records_)
        if (!record.IsSaver && record.Class.Create && record.Class.Type == viewerClass)
            return handler;
    return -1;
}

QString TViewerMan::GetViewerName(int handler) const
{
    const TRecord *r = record(handler);
    return r && !r->IsSaver ? r->Class.ViewerName : QString();
}

int TViewerMan::GetHandlerKind(int handler) const
{
    const TRecord *r = record(handler);
    return r ? r->Kind : -1;
}

bool TViewerMan::IsSaver(int handler) const
{
    const TRecord *r = record(handler);
    return r && r->IsSaver;
}

std::vector<int> TViewerMan::ViewerHandlers() const
{
    std::vector<int> handlers;
    for (const auto &[handler, record] : records_)
        if (!record.IsSaver)
            handlers.push_back(handler);
    return handlers;
}

void TViewerMan::ToggleViewerWindow(int handler)
{
    // Null covers savers, unknown numbers and viewers without a window yet, so toggling never
    // creates one.
    if (IViewerWindow *window = GetViewerWindow(handler)) {
        QWidget *widget = window->Window();
        widget->setVisible(!widget->isVisible());
        // Raised only when this call has just shown it, so that it does not stay hidden behind
        // other windows.
        if (widget->isVisible())
            widget->raise();
    }
}

void TViewerMan::FileClosed(const QString &fileName)
{
    // Only panes are closed; the windows stay in their records for later blocks.
    for (auto &entry : records_)
        if (entry.second.Window)
            entry.second.Window->CloseFilePanes(fileName);
}
