#pragma once
// Texts out of a script or a game file as the windows show them.
#include <QString>
#include <QStringDecoder>

#include <string>

// UTF-8 when the text is, else the single-byte text the games wrote.
inline QString DisplayText(const std::string &text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(QByteArrayView(text.data(), qsizetype(text.size())));
    return utf8.hasError() ? QString::fromLatin1(text.data(), qsizetype(text.size())) : decoded;
}
