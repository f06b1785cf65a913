/*
 * Describes an escaped exception and picks how to show it. HandleException asks the pre-filter
 * first, then the plain classes, and opens the full report when neither applies. The one shared
 * instance holds the filter, the class tests and a flag that marks handling in progress.
 * DescribeException supplies the texts for both the message box and the report.
 */
#include "uExceptionShower.h"

#include "formExceptionDlg.h"
#include "uErrors.h"
#include "uStackTrace.h"

#include <QApplication>
#include <QMessageBox>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace {
QString Demangle(const char *name)
{
    int status = 0;
    char *text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = status == 0 && text ? QString::fromLocal8Bit(text) : QString::fromLocal8Bit(name);
    // The demangler allocates its result with malloc, so it is released with free; after a failure
    // text is null, which free accepts.
    std::free(text);
    return result;
}

// Clears the flag however the handling ends.
struct TFlagScope {
    bool &Flag;
    explicit TFlagScope(bool &flag) : Flag(flag) { Flag = true; }
    ~TFlagScope() { Flag = false; }
};
}  // namespace

TExceptionInfo DescribeException(const std::exception_ptr &exception)
{
    TExceptionInfo info;
    try {
        std::rethrow_exception(exception);
    } catch (const EDelvorinError &e) {
        info.ClassName = QString::fromLatin1(e.ClassName());
        info.Message = QString::fromStdString(e.what());
    } catch (const std::exception &e) {
        // Because std::exception is polymorphic, typeid gives the class actually thrown, not the
        // base class named in the handler.
        info.ClassName = Demangle(typeid(e).name());
        info.Message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Reached for thrown values outside the standard hierarchy: throw 5 is reported as class
        // int with an empty message.
        const std::type_info *type = abi::__cxa_current_exception_type();
        info.ClassName = type ? Demangle(type->name()) : QStringLiteral("unknown");
    }
    const void *object = ThrownObjectOf(exception);
    const void *address = ThrowAddressOf(object);
    // Padded to 16 digits, so 0x401a2b is shown as 0x0000000000401A2B.
    info.Address = address ? QStringLiteral("0x") + QString::number(quintptr(address), 16).toUpper().rightJustified(16, u'0')
                           : QStringLiteral("n/a");
    info.CallStack = ThrowStackOf(object);
    return info;
}

TQMExceptionShower &TQMExceptionShower::Instance()
{
    static TQMExceptionShower shower;
    return shower;
}

bool TQMExceptionShower::isPlainClass(const std::exception_ptr &exception) const
{
    for (const TClassTest &test : plainClasses_)
        if (test(exception))
            return true;
    return false;
}

void TQMExceptionShower::HandleException(QObject *sender, const std::exception_ptr &exception)
{
    // An open dialog runs its own event loop, so another exception can arrive before the first is
    // done. It gets the plain box, bypassing the filter and a second report.
    if (handling_) {
        ShowPlainException(exception);
        return;
    }
    TFlagScope scope(handling_);
    bool handled = false;
    if (preFilter_)
        preFilter_(sender, exception, handled);
    if (handled)
        return;
    if (isPlainClass(exception)) {
        ShowPlainException(exception);
        return;
    }
    TfrmExceptionDlg dialog;
    dialog.ShowReport(DescribeException(exception));
}

void ShowPlainException(const std::exception_ptr &exception)
{
    const TExceptionInfo info = DescribeException(exception);
    // The class name stands in for an empty message, so the box is not blank.
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                          info.Message.isEmpty() ? info.ClassName : info.Message, QMessageBox::Ok);
}
