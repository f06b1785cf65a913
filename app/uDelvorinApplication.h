#pragma once
// The application object: exceptions that escape an event handler end in
// the exception shower instead of ending the program.
#include <QApplication>

class TDelvorinApplication : public QApplication {
    Q_OBJECT
public:
    TDelvorinApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The program's maker and name. The name doubles as the display name; an
// explicit display name would make the platform append it to every window
// title that already reads "... - Delvorin" or "Explorer - FILE".
void ConfigureApplicationIdentity();
