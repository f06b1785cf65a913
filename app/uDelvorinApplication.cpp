/*
 * Wraps event delivery in a catch-all, so that an exception leaving a handler goes to the
 * exception shower and the event loop carries on, with the event reported as not handled.
 */
#include "uDelvorinApplication.h"

#include "uExceptionShower.h"

TDelvorinApplication::TDelvorinApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TDelvorinApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        TQMExceptionShower::Instance().HandleException(receiver, std::current_exception());
        return false;
    }
}

void ConfigureApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quill Moor"));
    QCoreApplication::setApplicationName(QStringLiteral("Delvorin"));
}
