#pragma once
// The splash window shown while the program starts: the logo, the version
// and the step being done. It closes itself one second after start-up.
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(const QString &versionText);
    ~TfrmSplash() override;

    void SetProgress(const QString &text);
    QString ProgressText() const;
    QString VersionText() const;

    // Closes the splash after the interval and then calls the callback.
    void CloseLater(int intervalMs, std::function<void()> onClosed);

    // The splash window being shown, if any.
    static TfrmSplash *Current();

private:
    QLabel *lbVersion_;
    QLabel *lbProgress_;
    QTimer *timer_;
    std::function<void()> onClosed_;
};

// Shows the text in the splash window's progress line, when there is one.
void ShowSplashProgress(const QString &text);
