#pragma once
// Tools > Export Everything...: the open file (or the focused block's
// subtree) taken apart into a folder as delvorin-cli export-all does it, on
// threads of its own while the window stays usable: the main window's
// progress bar follows, a Cancel button beside it stops the export, and a
// box tells the summary at the end.
//
// The export opens the file anew in sessions of its own (see uExportAll.h):
// it shares nothing with the window's registry, analyser or decoders, so the
// window may go on showing the file meanwhile.
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QPushButton;
class QTimer;
class TfrmMain;
struct TBlock;

class TExportEverything : public QObject {
    Q_OBJECT
public:
    explicit TExportEverything(TfrmMain &main);
    ~TExportEverything() override;  // cancels a running export and waits for it

    bool Running() const { return thread_.joinable(); }

    // The command: the explorer's file and focused block, into a folder the
    // user chooses; a folder that holds files of the file already is
    // replaced after asking.
    void ExportFocused();
    // Starts exporting the file (or the block's subtree, for a block of the
    // explorer's tree of that file) into the folder.
    void Start(const QString &fileName, const TBlock *block, const QString &folder, bool force);
    void Cancel();

    // What the last export's box said.
    QString LastSummary() const { return summary_; }
    QPushButton *CancelButton() const { return cancel_; }

    // Asks for the folder (empty: no export); the default is a folder dialog.
    void SetFolderDialog(std::function<QString()> ask) { askFolder_ = std::move(ask); }
    // Asks whether files already in a folder may be replaced; the default is
    // a question box.
    void SetReplaceQuestion(std::function<bool(const QString &message)> ask) { askReplace_ = std::move(ask); }

signals:
    void Finished(const QString &summary);

private:
    struct TShared;
    void launch(bool force);
    void poll();
    void finish();

    TfrmMain &main_;
    QPushButton *cancel_;
    QTimer *timer_;
    std::thread thread_;
    std::shared_ptr<TShared> shared_;
    QString summary_;
    // What is exported (started again with force when the folder turns out
    // to hold files).
    QString fileName_, folder_;
    std::vector<int32_t> subtree_;
    int32_t subtreeOffset_ = -1;
    std::function<QString()> askFolder_;
    std::function<bool(const QString &)> askReplace_;
};
