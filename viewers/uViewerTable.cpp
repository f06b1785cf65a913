#include "uViewerTable.h"

#include "formImageViewer.h"
#include "formPaletteViewer.h"
#include "formTextViewer.h"
#include "uBinarySaver.h"

// A viewer window class or saver joins by one line at its place here.
TViewerSet::TViewerSet(const TViewerEnvironment &environment)
    : manager_(std::make_unique<TViewerMan>(environment))
{
    TViewerMan &man = *manager_;
    // man.RegisterViewer(ViewerClassOf<TfrmHexViewer>());
    man.RegisterViewer(ViewerClassOf<TfrmTextViewer>());
    man.RegisterViewer(ViewerClassOf<TfrmImageViewer>());
    // man.RegisterViewer(ViewerClassOf<TfrmVideoViewer>());
    // man.RegisterViewer(ViewerClassOf<TfrmBoxViewer>());
    // man.RegisterViewer(ViewerClassOf<TfrmRoomViewer>());
    // man.RegisterViewer(ViewerClassOf<TfrmCostumeViewer>());
    man.RegisterViewer(ViewerClassOf<TfrmPaletteViewer>());

    savers_.push_back(std::make_unique<TBinarySaver>(environment));
    man.RegisterSaver(*savers_.back());
    // savers_.push_back(std::make_unique<TVideoSaver>(environment));
    // man.RegisterSaver(*savers_.back());
}

TViewerSet::~TViewerSet()
{
    // The registry (and its windows) before the savers it lists.
    manager_.reset();
}
