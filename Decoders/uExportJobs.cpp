/*
 * Carries out one export job: finds its block, picks a decoder and writes pictures, texts, sounds
 * or raw bytes below the file's folder. RunExportJob builds a TJobRun, whose constructor checks
 * the block and collects the offered decoders, and whose Run branches by the job's action. Apart
 * from video, the branches write through output or outputNamed, which record a failed file and let
 * the job go on. An error outside these ends the job as one failed output, while a cancel passes
 * through to the caller. Warnings gather in the result's Pending until the next output is recorded
 * and takes them.
 */
#include "uExportJobs.h"

#include "decoderGlyphSheet.h"
#include "decompilerSCUMM.h"
#include "uDecoderTable.h"
#include "uErrors.h"
#include "uExportNames.h"
#include "uFileSession.h"
#include "uFormat.h"
#include "uPngWriter.h"
#include "uRoomImages.h"
#include "uRoomPicture.h"
#include "uVideoExport.h"

#include <filesystem>

namespace {

constexpr const char *kStoredBytes = "stored bytes";

// The state of one job while it runs. It keeps references to the caller's objects, so it must not
// outlive the call; RunExportJob uses it as a temporary.
class TJobRun {
public:
    TJobRun(TFileSession &session, TDecoderSet &decoders, const TExportJob &job, const TExportOptions &options,
            const std::string &fileFolder, const TExportCheck &check,
            const std::function<void(const TExportOutput &)> &failed, TJobResult &result)
        : session_(session), decoders_(decoders), job_(job), options_(options), fileFolder_(fileFolder),
          check_(check), failed_(failed), result_(result), fileName_(session.FileName()),
          block_(session.BlockAtPath(job.Path)), kind_(job.Kind)
    {
        // The path alone would lead to whatever block now sits at those positions, so offset and
        // type must match as well. The throw comes before anything is written.
        if (block_.Offset != job.Offset || block_.Spec->Index != job.Type)
            throw EDelvorinError("the block is no longer where the file's listing had it");
        // Stays in registration order, as first relies on the front being the decoder that export
        // prefers.
        offered_ = OfferedDecoders(decoders_, fileName_, block_);
    }

    void Run()
    {
        switch (job_.Action) {
        case TExportAction::Room: room(); break;
        case TExportAction::RoomPicture: roomPicture(); break;
        case TExportAction::RoomPalette: roomPalette(); break;
        case TExportAction::Script: script(); break;
        case TExportAction::Costume: costume(); break;
        case TExportAction::Sound: sound(); break;
        case TExportAction::Charset: charset(); break;
        case TExportAction::Video: video(); break;
        case TExportAction::Lua: lua(); break;
        case TExportAction::Entry: entry(); break;
        }
    }

private:
    // The earliest offered decoder that is a T or derived from it, or null. Used where the wanted
    // decoder need not be the preferred one.
    template <class T>
    T *offered() const
    {
        for (TDecoder *decoder : offered_)
            if (auto *wanted = dynamic_cast<T *>(decoder))
                return wanted;
        return nullptr;
    }
    // Looks at the front of the list only and throws when that is of another kind, even if a
    // fitting decoder follows.
    template <class T>
    T &first() const
    {
        auto *decoder = offered_.empty() ? nullptr : dynamic_cast<T *>(offered_.front());
        if (!decoder)
            throw EDecoderError("the decoder the plan chose no longer offers itself for the block");
        return *decoder;
    }

    std::string inFolder(const std::string &name) const { return job_.Folder + "/" + name; }

    // Writes one output through write(path), recording its size, or its
    // error when it fails; the job goes on either way.
    void output(const std::string &relative, TDecoder *decoder, const std::function<void(const std::string &)> &write)
    {
        // The empty extension says that relative is already the full name of the file.
        outputNamed(relative, decoder, [&](const std::string &path) {
            write(path);
            return std::string();
        });
    }

    // The same for an output whose extension its decoder decides: write
    // makes stem + extension and returns the extension.
    void outputNamed(const std::string &stem, TDecoder *decoder,
                     const std::function<std::string(const std::string &)> &write)
    {
        // Stands outside the try, so a cancel noticed here leaves no entry for a file that was not
        // begun.
        if (check_)
            check_();
        TExportOutput out{stem, kind_, decoder ? decoder->GetDisplayName(block_) : kStoredBytes, 0, {}, {}};
        try {
            const std::string path = PathInside(fileFolder_, stem);
            // Made just before it is needed, so names with folders of their own, such as
            // zplanes/1.png, need no preparation. A folder that can't be made fails this output
            // only.
            MakeOutputFolder(std::filesystem::path(path).parent_path().string());
            const std::string extension = write(path);
            // The stem sounds/003 with the extension .wav becomes sounds/003.wav. When write
            // throws, the entry keeps the bare stem and 0 bytes.
            out.Path += extension;
            out.Bytes = int64_t(std::filesystem::file_size(path + extension));
        } catch (const EExportCancelled &) {
            // Kept apart from the handler below, which would list the cancel as a failed file. The
            // output goes unrecorded and the whole job ends.
            throw;
        } catch (const std::exception &e) {
            out.Error = e.what();
            // Reported before record adds the warnings, so the callback sees the entry without
            // them.
            failed_(out);
        }
        record(std::move(out));
    }

    // Adds an output with the warnings said since the last one.
    void record(TExportOutput out)
    {
        // Pending is emptied in the same step, so a warning belongs to one output only: the one
        // being written when it was said, or else the next one recorded.
        out.Warnings = std::exchange(result_.Pending, {});
        result_.Outputs.push_back(std::move(out));
    }

    bool wanted(TExportKind kind) const { return options_.Kinds.test(size_t(kind)); }

    void room()
    {
        TRoomDecoder &decoder = first<TRoomDecoder>();
        // One opening serves all outputs of the room, so this object has to live until both parts
        // below are written.
        const TOpenedRoom opened(decoder, fileName_, block_);
        const TRoomContents contents = ReadRoomContents(decoder, opened.Handle());
        if (wanted(TExportKind::Rooms))
            roomPictures(decoder, opened.Handle(), contents);
        if (wanted(TExportKind::Objects)) {
            // Changed only after the pictures are done, since kind_ is copied into each output
            // made from here on.
            kind_ = TExportKind::Objects;
            roomObjects(decoder, opened.Handle(), contents);
        }
    }

    void roomPictures(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &contents)
    {
        output(inFolder("room.png"), &decoder,
               [&](const std::string &path) { WriteArgbPng(path, ComposeRoom(decoder, handle, contents)); });
        output(inFolder("background.png"), &decoder, [&](const std::string &path) {
            WriteImagePng(path, DecodeRoomImage(decoder, handle, contents, TRoomImage{}));
        });
        // Z-planes count from 0 in the request to the decoder and from 1 in the file names: n = 0
        // gives zplanes/1.png.
        for (int32_t n = 0; n < contents.Info.ZPlaneCount; ++n)
            output(inFolder(Format("zplanes/%d.png", {n + 1})), &decoder, [&](const std::string &path) {
                WriteImagePng(path, DecodeRoomImage(decoder, handle, contents, {TRoomImage::TKind::ZPlane, 0, n}));
            });
        if (!contents.Boxes.empty())
            output(inFolder("boxes.png"), &decoder,
                   [&](const std::string &path) { WriteArgbPng(path, ComposeRoomBoxes(decoder, handle, contents)); });
        // The first palette has no number and the others carry their index: three palettes give
        // palette.png, palette-1.png and palette-2.png.
        for (int32_t n = 0; n < int32_t(contents.Palettes.size()); ++n)
            output(inFolder(n == 0 ? std::string("palette.png") : Format("palette-%d.png", {n})), &decoder,
                   [&](const std::string &path) {
                       WritePalettePng(path, TDecodedPalette{decoder.GetPaletteName(handle, n), kPaletteEntries,
                                                             contents.Palettes[size_t(n)]});
                   });
    }

    // An object's name: its image header's, else its code's (through the
    // game's tables).
    std::string objectName(const TObjectInfo &object) const
    {
        // An object with a negative number can't be looked up in the index, so it keeps the
        // header's name, even an empty one.
        if (!object.Name.empty() || object.ObjectID < 0)
            return object.Name;
        const TResourceIndex &index = ResourceIndexOf(session_.Analyzer(), fileName_);
        const auto place = index.Locate({TResourceKind::Object, object.ObjectID, -1});
        // An object the index does not place has an empty name, which callers must expect.
        return place ? place->Id.Name : std::string();
    }

    void roomObjects(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &contents)
    {
        // Shared by all objects of the room, as their files lie in one folder and two objects may
        // come to the same stem.
        TUniqueNames names;
        for (int32_t k = 0; k < int32_t(contents.Objects.size()); ++k) {
            const TObjectInfo &object = contents.Objects[size_t(k)];
            // An object whose header gives no number goes by its name, else
            // by its place among the room's objects.
            const std::string name = objectName(object);
            // The fourth object of a room, having neither number nor name, gets the stem object-3,
            // and its first image goes by object-3-0.
            const std::string stem = object.ObjectID >= 0 ? NumberedName(object.ObjectID, name)
                                     : name.empty()       ? "object-" + std::to_string(k)
                                                          : SafeFileName(name);
            for (int32_t j = 0; j < object.ImageCount; ++j)
                output(inFolder("objects/" + names.Claim({}, stem + "-" + std::to_string(j), ".png")), &decoder,
                       [&](const std::string &path) {
                           WriteImagePng(path,
                                         DecodeRoomImage(decoder, handle, contents, {TRoomImage::TKind::Object, k, j}));
                       });
        }
    }

    void roomPicture()
    {
        // Made outside output, so a failure here ends the job as a whole. As first throws on an
        // empty list, front can be used below.
        const auto pictures = MakePictureSource(first<TImageDecoder>(), fileName_, block_);
        output(inFolder(job_.Name), offered_.front(),
               [&](const std::string &path) { ExportPictureFile(*pictures, 0, path); });
    }

    void roomPalette()
    {
        output(inFolder(job_.Name), offered_.front(), [&](const std::string &path) {
            ExportPaletteFile(first<TPaletteDecoder>(), fileName_, block_, 0, path);
        });
    }

    // The decoder of a script form: the listing's, or the decompiler set to
    // write structured source or not.
    TSCUMMDecoder *scriptDecoder(TScriptForm form) const
    {
        if (form != TScriptForm::Listing) {
            auto *decompiler = offered<TSCUMMDecompiler>();
            if (decompiler)
                decompiler->SetStructured(form == TScriptForm::Structured);
            return decompiler;
        }
        for (TDecoder *decoder : offered_)
            if (auto *listing = dynamic_cast<TSCUMMDecoder *>(decoder); listing && !dynamic_cast<TSCUMMDecompiler *>(decoder))
                return listing;
        return nullptr;
    }

    void script()
    {
        const bool severalForms = options_.ScriptForms.size() > 1;
        for (TScriptForm form : options_.ScriptForms) {
            // The form's key enters the name only when several forms are written, which would
            // otherwise overwrite each other.
            const std::string name =
                job_.Name + (severalForms ? std::string(".") + ScriptFormKey(form) : std::string()) + ".txt";
            TSCUMMDecoder *decoder = scriptDecoder(form);
            output(inFolder(name), decoder, [&](const std::string &path) {
                // Thrown inside the callback, so a form that is not offered becomes one failed
                // output and the other forms are still written.
                if (!decoder)
                    throw EDecoderError(Format("no %s form is offered for the block", {ScriptFormKey(form)}));
                ExportTextFile(*decoder, fileName_, block_, path, check_);
            });
        }
    }

    void costume()
    {
        TCostumeDecoder &decoder = first<TCostumeDecoder>();
        const auto cels = MakePictureSource(decoder, fileName_, block_);
        // Asked once, outside any output: if the count can't be had the job fails as a whole,
        // while a bad cel fails only its own file.
        const int32_t count = cels->Count();
        // Numbered from 0 with at least three digits: cel 7 becomes cel-007.png.
        for (int32_t n = 0; n < count; ++n)
            output(inFolder(Format("cel-%.3d.png", {n})), &decoder,
                   [&](const std::string &path) { WriteImagePng(path, cels->Image(n)); });
    }

    // One sound as sounds/003.wav, several as sounds/003/0000.wav, ...
    void sound()
    {
        TSoundDecoder &decoder = first<TSoundDecoder>();
        const int32_t count = decoder.GetSoundCount(fileName_, block_);
        // The stem goes out without an extension, as ExportSoundFile decides it and returns it to
        // outputNamed. With no sounds the job ends without outputs.
        for (int32_t n = 0; n < count; ++n)
            outputNamed(inFolder(count == 1 ? job_.Name : job_.Name + Format("/%.4d", {n})), &decoder,
                        [&](const std::string &stem) { return ExportSoundFile(decoder, fileName_, block_, n, stem); });
    }

    void charset()
    {
        // The registration table puts TFontGlyphDecoder before the sheet for the same block types,
        // so the whole list is searched and not just its front.
        auto *sheet = offered<TGlyphSheetDecoder>();
        if (!sheet)
            throw EDecoderError("the glyph sheet is no longer offered for the block");
        const auto pictures = MakePictureSource(*sheet, fileName_, block_);
        output(inFolder(job_.Name), sheet, [&](const std::string &path) { ExportPictureFile(*pictures, 0, path); });
    }

    // Does not use output, because one video may come out as several files that are known only
    // after writing. An error in here thus becomes a single failed output, made by RunExportJob.
    void video()
    {
        TVideoDecoder &decoder = first<TVideoDecoder>();
        const std::string relative = inFolder(job_.Name);
        const std::string target = PathInside(fileFolder_, relative);
        // Needed here because output, which makes the folder for other jobs, is not used.
        MakeOutputFolder(std::filesystem::path(target).parent_path().string());
        TVideoExport exporter(decoder, fileName_, block_);
        exporter.Prepare();
        bool stopped = false;
        const TVideoExport::TResult written = exporter.Write(
            target, {},
            [&](int32_t, int32_t) {
                // A cancel becomes a false answer, so that Write can return in the ordinary way
                // with the segments it has. The flag keeps it for the throw further down.
                try {
                    if (check_)
                        check_();
                } catch (const EExportCancelled &) {
                    stopped = true;
                }
                return !stopped;
            },
            [&](const std::string &message) { session_.Log().Warning(job_.What + ": " + message); });
        // The export's messages were all logged before this loop, so the warnings waiting in
        // Pending go to the first segment recorded.
        for (const std::string &segment : written.Segments)
            record({inFolder(std::filesystem::path(segment).filename().string()), kind_, decoder.GetDisplayName(block_),
                    int64_t(std::filesystem::file_size(segment)), {}, {}});
        // Thrown only after the segments are recorded, so they stay listed although the job does
        // not count as done.
        if (stopped)
            throw EExportCancelled();
    }

    // A compiled chunk decompiled; a chunk of Lua source (bundles hold
    // some) is written as it is.
    void lua()
    {
        constexpr uint8_t kChunkSignature = 0x1B;
        // Only the first byte of the block decides, read straight from the file.
        if (session_.File().ByteAt(block_.Offset) != kChunkSignature) {
            output(inFolder(job_.Name), nullptr,
                   [&](const std::string &path) { ExportRawFile(session_.Files(), fileName_, block_, path); });
            return;
        }
        // Asked for only on this path, so source text is written even when no text decoder is
        // offered.
        TTextDecoder &decoder = first<TTextDecoder>();
        output(inFolder(job_.Name), &decoder,
               [&](const std::string &path) { ExportTextFile(decoder, fileName_, block_, path, check_); });
    }

    // What export writes of the entry by default: its decoder's text,
    // unpacked bytes, pictures or palette; its stored bytes where no decoder
    // is offered.
    void entry()
    {
        // When nothing is offered the casts below give null too, and the picture test guards
        // against it, so control reaches the raw copy.
        TDecoder *decoder = offered_.empty() ? nullptr : offered_.front();
        // Text and unpacked bytes keep this name as it is, while palettes and pictures get .png
        // added. A decoder of another kind, for which MakePictureSource gives null, also leads to
        // the raw copy, which is recorded as stored bytes and not under that decoder's name.
        const std::string relative = inFolder(job_.Name);
        if (auto *text = dynamic_cast<TTextDecoder *>(decoder))
            output(relative, decoder,
                   [&](const std::string &path) { ExportTextFile(*text, fileName_, block_, path, check_); });
        else if (auto *binary = dynamic_cast<TBinaryDecoder *>(decoder))
            output(relative, decoder,
                   [&](const std::string &path) { ExportUnpackedFile(*binary, fileName_, block_, path, check_); });
        else if (auto *palette = dynamic_cast<TPaletteDecoder *>(decoder))
            output(relative + ".png", decoder,
                   [&](const std::string &path) { ExportPaletteFile(*palette, fileName_, block_, 0, path); });
        else if (auto pictures = decoder ? MakePictureSource(*decoder, fileName_, block_) : nullptr)
            entryPictures(*pictures, relative, decoder);
        else
            output(relative, nullptr,
                   [&](const std::string &path) { ExportRawFile(session_.Files(), fileName_, block_, path); });
    }

    // A single picture takes the bare name and several are numbered from 0: with the name logo,
    // one picture gives logo.png and three give logo-0.png to logo-2.png.
    void entryPictures(TPictureSource &pictures, const std::string &relative, TDecoder *decoder)
    {
        const int32_t count = pictures.Count();
        for (int32_t n = 0; n < count; ++n)
            output(count == 1 ? relative + ".png" : Format("%s-%d.png", {relative, n}), decoder,
                   [&](const std::string &path) { WriteImagePng(path, pictures.Image(n)); });
    }

    TFileSession &session_;
    TDecoderSet &decoders_;
    const TExportJob &job_;
    const TExportOptions &options_;
    const std::string &fileFolder_;
    const TExportCheck &check_;
    const std::function<void(const TExportOutput &)> &failed_;
    // Its Pending is filled from outside, by the worker's log callback, while a decoder runs.
    TJobResult &result_;
    std::string fileName_;
    // Belongs to the session's tree, so the session must stay open for the whole job.
    TBlock &block_;
    TExportKind kind_;  // of the outputs being written
    std::vector<TDecoder *> offered_;
};

} // namespace

// Apart from a cancel, a failing job returns normally, and the caller learns of it from
// result.Outputs, where failed entries may stand beside good ones.
void RunExportJob(TFileSession &session, TDecoderSet &decoders, const TExportJob &job, const TExportOptions &options,
                  const std::string &fileFolder, const TExportCheck &check,
                  const std::function<void(const TExportOutput &)> &failed, TJobResult &result)
{
    try {
        TJobRun(session, decoders, job, options, fileFolder, check, failed, result).Run();
    } catch (const EExportCancelled &) {
        // Passed on so that the worker can tell an interrupted job from a failed one; the outputs
        // recorded so far stay in result.
        throw;
    } catch (const std::exception &e) {
        // For errors outside a single output, such as a block that has moved or a missing decoder.
        // A job without a name is listed by its folder.
        TExportOutput out{job.Name.empty() ? job.Folder : job.Folder + "/" + job.Name, job.Kind, {}, 0, e.what(), {}};
        failed(out);
        out.Warnings = std::exchange(result.Pending, {});
        result.Outputs.push_back(std::move(out));
    }
}
