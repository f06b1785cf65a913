#pragma once
// Where every exception that escapes an event handler ends: a pre-filter
// may take it (the system object logs the program's own errors there); a
// few platform error classes are shown in a plain message box; everything
// else opens the error report.
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <vector>

class QObject;

// What the report shows about one exception.
struct TExceptionInfo {
    QString ClassName;
    QString Message;
    QString Address;     // "0x..." of the throwing code, "n/a" when unknown
    QStringList CallStack;
};

// Class name, message, address and recorded stack of a caught exception.
TExceptionInfo DescribeException(const std::exception_ptr &exception);

class TQMExceptionShower {
public:
    // Gets the exception first; setting handled stops it there.
    using TPreFilter = std::function<void(QObject *sender, const std::exception_ptr &exception, bool &handled)>;
    // Whether an exception belongs to a class shown in the plain box.
    using TClassTest = std::function<bool(const std::exception_ptr &exception)>;

    static TQMExceptionShower &Instance();

    void HandleException(QObject *sender, const std::exception_ptr &exception);

    void SetPreFilter(TPreFilter filter) { preFilter_ = std::move(filter); }
    bool HasPreFilter() const { return static_cast<bool>(preFilter_); }

    // Exceptions of class T (and its descendants) go to the plain box.
    template <class T>
    void AddPlainClass()
    {
        plainClasses_.push_back([](const std::exception_ptr &e) {
            try {
                std::rethrow_exception(e);
            } catch (const T &) {
                return true;
            } catch (...) {
                return false;
            }
        });
    }
    void ClearPlainClasses() { plainClasses_.clear(); }

    bool IsHandling() const { return handling_; }

private:
    TQMExceptionShower() = default;
    bool isPlainClass(const std::exception_ptr &exception) const;

    bool handling_ = false;
    TPreFilter preFilter_;
    std::vector<TClassTest> plainClasses_;
};

// The platform's plain message box with the exception's message.
void ShowPlainException(const std::exception_ptr &exception);
