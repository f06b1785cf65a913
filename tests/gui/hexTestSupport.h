#pragma once
// What the hex viewer's window tests share: an application on the offscreen
// platform and small files written into a temporary folder.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

// Readable failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline QApplication &HexTestApp()
{
    static int argc = 1;
    static char name[] = "hexview_gui_tests";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept to the end of the process: tearing it down among the other static
    // objects at exit is not safe.
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

class HexGuiTest : public ::testing::Test {
protected:
    // The application comes first: fixtures hold widgets as members.
    HexGuiTest() { HexTestApp(); }
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString WriteFile(const QString &name, const std::vector<uint8_t> &bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }

    // 0, 1, 2, ... count - 1 (mod 256).
    static std::vector<uint8_t> Ramp(int count)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        return bytes;
    }

    QTemporaryDir dir_;
};

// Splits a result line into its fields.
inline QStringList Fields(const QString &line)
{
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
