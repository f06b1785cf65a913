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
