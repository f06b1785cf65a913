#pragma once
// What the viewer registry needs of a viewer window, and the description of a
// viewer window class that is registered with it.
//
// Windows derived from TfrmBaseViewer have all of it already. A window with
// panes of its own making joins by implementing IViewerWindow (or through a
// small adapter object that owns the window) and by providing the three
// class-level statics that ViewerClassOf reads.
#include "uViewerEnvironment.h"

#include <QString>

#include <functional>
#include <memory>
#include <typeindex>

class QWidget;
struct TBlock;
class TDecoder;

class IViewerWindow {
public:
    virtual ~IViewerWindow() = default;
    // The top-level window (shown, hidden, raised by the main window).
    virtual QWidget *Window() = 0;
    // Shows the block through the decoder (none for the hex viewer) in a
    // pane, or activates the pane that shows it already.
    virtual void View(const QString &fileName, TBlock &block, TDecoder *decoder) = 0;
    virtual int PaneCount() const = 0;
    // Closes every pane of that file (the full path, compared exactly).
    virtual void CloseFilePanes(const QString &fileName) = 0;
    virtual void CloseAllPanes() = 0;
};

// A viewer window class as the registry keeps it: what can be asked without
// a window, and how to make the window on first use.
struct TViewerClass {
    std::type_index Type = typeid(void);
    QString ViewerName;
    int KindNumber = -1;
    // The informer button's caption with "%s" for the decoder's name.
    std::function<QString(TBlock &block)> ButtonCaptionFormat;
    std::function<std::unique_ptr<IViewerWindow>(const TViewerEnvironment &environment)> Create;
};

// The description of window class T, which provides
//   static QString ViewerName(); static int KindNumber();
//   static QString ButtonCaptionFormat();
// and is made with T(const TViewerEnvironment &).
template <class T>
TViewerClass ViewerClassOf()
{
    TViewerClass c;
    c.Type = typeid(T);
    c.ViewerName = T::ViewerName();
    c.KindNumber = T::KindNumber();
    c.ButtonCaptionFormat = [](TBlock &) { return T::ButtonCaptionFormat(); };
    c.Create = [](const TViewerEnvironment &environment) -> std::unique_ptr<IViewerWindow> {
        return std::make_unique<T>(environment);
    };
    return c;
}
