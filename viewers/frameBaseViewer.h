#pragma once
// The frame inside one pane of a viewer window: it draws one block through
// one decoder. Descendants call the base Load first, then draw; they return
// false when the decoder is not of their kind or drawing failed, and report
// decoder failures through ReportError.
#include <QString>
#include <QWidget>

#include <set>
#include <string>

struct TBlock;
class TDecoder;
class TLogger;
class TPictureView;

class TfrmeBaseViewer : public QWidget {
    Q_OBJECT
public:
    explicit TfrmeBaseViewer(QWidget *parent = nullptr);
    ~TfrmeBaseViewer() override;

    // Logs "[viewer name] message" as an error and sets the error flag.
    virtual void ReportError(const QString &message);
    // Reports "picture: reason" for a picture that cannot be drawn ("Cel 3"),
    // once for each picture while the pane shows its block; the pane shows
    // the others.
    void ReportPictureFailure(const QString &picture, const std::string &reason);
    // Keeps the file name, block and decoder and clears the error flag.
    virtual bool Load(const QString &fileName, TBlock &block, TDecoder *decoder);
    // Releases what the frame holds of the decoder (handles of opened blocks).
    virtual void Unload();
    // The picture view of a frame that shows pictures (the window's zoom
    // commands work on it); none by default.
    virtual TPictureView *Picture() const { return nullptr; }

    // The owning window's viewer name and log; a frame without one reports
    // as "Viewer" to no log.
    void SetOwner(const QString &viewerName, const TLogger *log);

    const QString &FileName() const { return fileName_; }
    TBlock *Block() const { return block_; }
    TDecoder *Decoder() const { return decoder_; }
    bool HasError() const { return error_; }

protected:
    // The file name as the decoders take it.
    std::string DecoderFileName() const { return fileName_.toStdString(); }

private:
    QString fileName_;
    TBlock *block_ = nullptr;
    TDecoder *decoder_ = nullptr;
    bool error_ = false;
    std::set<QString> failedPictures_;
    QString ownerName_ = QStringLiteral("Viewer");
    const TLogger *log_ = nullptr;
};
