#pragma once
// What the explorer's window tests share: an application on the offscreen
// platform, an explorer with its own file registry and analyser, and the
// steps a user takes in its tree (expand, click a header, type).
#include "frameExplorer.h"  // first: the logger it includes comes before Qt's keywords
#include "frameExplorerPage.h"
#include "uAnalyzer.h"
#include "uFileHandler.h"
#include "uLogger.h"
#include "uStatus.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

// The application of the test program (made by its main, testExplorerMain.cpp).
inline QApplication &ExplorerTestApp() { return *qApp; }

// The path of a file of the shared game data, or empty when it is missing.
inline std::string SharedDataFile(const std::string &relative)
{
    const std::filesystem::path path = std::filesystem::path(DELVORIN_SHARED_DATA) / relative;
    return std::filesystem::exists(path) ? path.string() : std::string();
}

#define REQUIRE_SHARED_FILE(var, relative)                                                      \
    const std::string var = SharedDataFile(relative);                                          \
    if (var.empty())                                                                            \
    GTEST_SKIP() << "shared game data missing: " << DELVORIN_SHARED_DATA << "/" << (relative)

// The status line as the tests see it.
class TRecordingStatus : public TStatus {
public:
    void ShowStatus(const std::string &text) override
    {
        Shown.push_back(text);
        Busy = true;
    }
    void Idle() override { Busy = false; }
    int Count(const std::string &text) const
    {
        int n = 0;
        for (const auto &shown : Shown)
            n += shown == text ? 1 : 0;
        return n;
    }
    std::vector<std::string> Shown;
    bool Busy = false;
};

// An explorer with everything it is given.
struct TExplorerEnv {
    TExplorerEnv()
    {
        Log.SetSink([this](TLogLevel level, const std::string &text) {
            (level == TLogLevel::Error ? Errors : Warnings).push_back(text);
        });
        Explorer.resize(700, 500);
        Explorer.show();
    }
    ~TExplorerEnv() { Explorer.hide(); }

    // Opens the file and adds its page, as opening a file from the menu does.
    bool Open(const std::string &path)
    {
        if (!Files.OpenFile(path))
            return false;
        Explorer.AddFile(QString::fromStdString(path));
        return true;
    }
    QTreeView *Tree() const { return Explorer.CurrentTree(); }

    TSCUMMFileHandler Files;
    TLogger Log;
    std::vector<std::string> Errors, Warnings;
    TRecordingStatus Status;
    TAnalyzer Analyzer{Files, Log};
    TframeExplorer Explorer{Analyzer, Files, Status, Log};
};

// Column texts of the rows below parent, top to bottom.
inline QStringList ColumnTexts(QTreeView *tree, const QModelIndex &parent, int column)
{
    QStringList texts;
    QAbstractItemModel *model = tree->model();
    for (int row = 0; row < model->rowCount(parent); ++row)
        texts << model->index(row, column, parent).data().toString();
    return texts;
}

// The first row below parent whose Name column reads name.
inline QModelIndex FindRow(QTreeView *tree, const QModelIndex &parent, const QString &name)
{
    QAbstractItemModel *model = tree->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == name)
            return index;
    }
    return {};
}

// Expands the rows named along the path from the top, as clicking their
// expand marks does; returns the last row (invalid when one is missing).
inline QModelIndex ExpandPath(QTreeView *tree, const QStringList &names)
{
    QModelIndex index;
    for (const QString &name : names) {
        index = FindRow(tree, index, name);
        if (!index.isValid())
            return {};
        tree->expand(index);
    }
    return index;
}

inline void ClickHeader(QTreeView *tree, int column)
{
    QHeaderView *header = tree->header();
    const QPoint where(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                       header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, where);
}

// Types text into the tree as one quick search.
inline void TypeSearch(QTreeView *tree, const QString &text)
{
    tree->keyboardSearch(QString());  // the previous search is over
    tree->setFocus();
    QTest::keyClicks(tree, text);
}

class ExplorerGuiTest : public ::testing::Test {
protected:
    void SetUp() override { ExplorerTestApp(); }
};

// Tests on the shared version 6 road game ("road": its resource file);
// skipped when it is missing. Derived set-ups return when IsSkipped().
class RoadGameGuiTest : public ExplorerGuiTest {
protected:
    void SetUp() override
    {
        ExplorerGuiTest::SetUp();
        road = SharedDataFile("scumm6-road/tentacle.001");
        if (road.empty())
            GTEST_SKIP() << "shared game data missing: " << DELVORIN_SHARED_DATA;
    }
    std::string road;
};
