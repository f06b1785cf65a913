#pragma once
// Runs the find or replace dialog over a copy of the caller's search options.
#include "uSearchInfo.h"

class QWidget;

class TSearchTextDialog {
public:
    // The dialogs belong to (and are centred on) owner.
    explicit TSearchTextDialog(QWidget *owner) : owner_(owner) {}

    // Shows the find (replace false) or replace dialog modally with the
    // options of SearchInfo; when it is confirmed (OK, or "Replace &All")
    // the options are copied back. Returns whether it was confirmed.
    bool Execute(bool replace);

    TSearchInfo SearchInfo;

private:
    QWidget *owner_;
};
