// The running program over real game files: every block is focused in the
// explorer and shown with every viewer the informer offers; nothing may end
// in an error in the log or a dialog.
#include "appTestSupport.h"
#include "formInformer.h"
#include "formLog.h"
#include "scratchFolder.h"
#include "uAnalyzer.h"
#include "uFileHandler.h"
#include "uTreeWalk.h"

#include <QPushButton>

#include <filesystem>

namespace {

struct TListedBlock {
    int Offset;
    QString Tag;
};

// Every block of the file as its own listing gives them, parents first.
std::vector<TListedBlock> listBlocks(const std::string &fileName)
{
    TSCUMMFileHandler files;
    TLogger log;
    TAnalyzer analyzer(files, log);
    std::vector<TListedBlock> blocks;
    if (!files.OpenFile(fileName))
        return blocks;
    analyzer.SetFile(fileName);
    TWalkGuard guard(log);
    std::function<void(TBlock &, int)> walk = [&](TBlock &parent, int depth) {
        analyzer.Analyze(&parent, parent.Children);
        for (const auto &child : parent.Children.Blocks) {
            blocks.push_back({child->Offset, QString::fromStdString(child->Spec->Tag)});
            if (analyzer.HasChildren(child.get()) && guard.Enter(*child, depth))
                walk(*child, depth + 1);
        }
    };
    walk(*analyzer.RootBlock(), 1);
    return blocks;
}

// The log's error lines from the line given on.
QStringList errorsFrom(const TfrmLog &log, qsizetype first)
{
    QStringList errors;
    const QStringList lines = log.Text().split(u'\n');
    for (qsizetype i = first; i < lines.size(); ++i)
        if (lines[i].contains(QStringLiteral("ERROR   :")))
            errors << lines[i];
    return errors;
}

qsizetype lineCount(const TfrmLog &log) { return log.Text().isEmpty() ? 0 : log.Text().split(u'\n').size(); }

TEST(WindowOverRealFiles, EveryViewerOfEveryBlockOpens)
{
    const std::string data = fixtures::SharedDataFolder(DELVORIN_SHARED_DATA);
    if (data.empty())
        GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
    TMainEnv env;
    QStringList dialogs;
    TModalAnswer watch([&](QWidget *modal) {
        dialogs << modal->metaObject()->className() + QStringLiteral(": ") + modal->windowTitle();
        modal->close();
        return false;  // keep watching
    });
    auto *informer = qobject_cast<TfrmInformer *>(env.Main->InformerWindow());
    const TfrmLog &log = *env.Main->LogWindow();
    int viewersOpened = 0;
    // The road game of each generation, a voice file, a bundle of the later
    // engine and a room of a commercial game that holds only part of its
    // object images.
    for (const std::string game : {"scumm6-road/tentacle.001", "scumm7-road/scummc7.001", "scumm6-road/monster.sou",
                                   "grim/grim-patch.lab", "scumm5-blocks/someroom.dump"}) {
        const QString file = QString::fromStdString(data + "/" + game);
        ASSERT_TRUE(env.Commands().OpenFile(file)) << game;
        for (const TListedBlock &block : listBlocks(file.toStdString())) {
            const std::string where = game + " " + block.Tag.toStdString() + " at " +
                                      std::to_string(block.Offset);
            const qsizetype logged = lineCount(log);
            ASSERT_TRUE(env.Explorer().GotoBlock(file, block.Offset, block.Tag)) << where;
            EXPECT_EQ(informer->TypeText(), block.Tag) << where;
            const QStringList captions = informer->ButtonCaptions();
            for (int i = 0; i < captions.size(); ++i) {
                if (captions[i].startsWith(QStringLiteral("Save")))
                    continue;  // savers ask for a file name
                informer->ViewerButtonClick(i);
                QCoreApplication::processEvents();
                ++viewersOpened;
            }
            EXPECT_EQ(errorsFrom(log, logged), QStringList()) << where;
            EXPECT_EQ(dialogs, QStringList()) << where;
            dialogs.clear();
        }
        env.Commands().FileCloseAll();
    }
    EXPECT_GT(viewersOpened, 250);
}

} // namespace
