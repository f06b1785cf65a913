#pragma once
// The viewer registry: the viewer window classes and the savers, each under
// the decoder kind it handles. Handlers are numbered 0, 1, 2, ... in
// registration order, viewers and savers counted together, and always
// visited in that order. Viewer windows are made on first use and belong to
// the registry until it goes; savers belong to whoever registered them.
//
// The informer offers, for a block, one button per decoder of the block's
// type and handler of that decoder's kind; a button calls ShowBlock with the
// handler and decoder numbers. The file-close path calls FileClosed before
// the file goes.
#include "uViewerWindow.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

class TBaseSaver;
class TDecoderMan;

class TViewerMan {
public:
    explicit TViewerMan(TViewerEnvironment environment);
    ~TViewerMan();
    TViewerMan(const TViewerMan &) = delete;
    TViewerMan &operator=(const TViewerMan &) = delete;

    // The decoder registry that decoder numbers refer to (it is made after
    // this one). Without it every decoder number means no decoder.
    void SetDecoders(const TDecoderMan *decoders) { decoders_ = decoders; }

    // Each returns the handler number given.
    int RegisterViewer(TViewerClass viewerClass);
    int RegisterSaver(TBaseSaver &saver);
    // Keeps a handler number for a viewer or saver that this program does
    // not have yet: described like the others, it shows and saves nothing.
    int ReserveHandler(int kind, bool isSaver, const QString &viewerName, const QString &captionFormat);

    // callback(handler number, decoderNumber) for every handler of the kind.
    void EnumHandlers(int kind, int decoderNumber, const std::function<void(int handler, int decoder)> &callback) const;
    std::vector<int> HandlersOfKind(int kind) const;

    // Shows the block with the handler through decoder decoderNumber (-1:
    // none): a viewer's window (made when missing) views it, a saver saves
    // it. Decoder failures are logged, not raised. Unknown numbers do nothing.
    void ShowBlock(int handler, int decoderNumber, TBlock &block, const QString &fileName);
    // The same with the decoder itself (the hex viewer, tests).
    void ShowBlockWith(int handler, TDecoder *decoder, TBlock &block, const QString &fileName);

    // The caption format ("View %s"), empty for an unknown number.
    QString GetHandlerCaption(int handler, TBlock &block) const;
    // The window, once made; null for savers and unknown numbers.
    IViewerWindow *GetViewerWindow(int handler) const;
    // The first viewer handler of that window class, or -1.
    int FindViewer(std::type_index viewerClass) const;
    template <class T>
    int FindViewer() const
    {
        return FindViewer(std::type_index(typeid(T)));
    }
    // Empty for savers and unknown numbers.
    QString GetViewerName(int handler) const;
    int GetHandlerKind(int handler) const;
    bool IsSaver(int handler) const;
    int HandlerCount() const { return static_cast<int>(records_.size()); }
    // The viewers' handler numbers in order (the View > Viewers menu).
    std::vector<int> ViewerHandlers() const;
    // Shows a hidden viewer window or hides a shown one (made windows only).
    void ToggleViewerWindow(int handler);

    // Every viewer window closes its panes of that file (exact comparison).
    void FileClosed(const QString &fileName);
    void FileClosed(const std::string &fileName) { FileClosed(QString::fromStdString(fileName)); }

private:
    struct TRecord {
        int Kind = -1;
        bool IsSaver = false;
        TViewerClass Class;                    // viewers (no Create: reserved)
        TBaseSaver *Saver = nullptr;           // savers (none: reserved)
        QString ReservedCaption;               // reserved savers
        std::unique_ptr<IViewerWindow> Window; // viewers, once made
    };

    const TRecord *record(int handler) const;
    TDecoder *decoder(int number) const;
    void logError(const std::string &message) const;

    TViewerEnvironment environment_;
    const TDecoderMan *decoders_ = nullptr;
    std::map<int, TRecord> records_;
};
