#include "uLocalTime.h"

#include <QLocale>
#include <QRegularExpression>

QString LongTimeText(const QTime &time)
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // A zone name makes log lines long and says nothing on one machine.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QStringLiteral(" "));
    format = format.trimmed();
    if (format.isEmpty())
        format = QStringLiteral("HH:mm:ss");
    return QLocale::system().toString(time, format);
}

QString ShortDateText(const QDate &date) { return QLocale::system().toString(date, QLocale::ShortFormat); }
