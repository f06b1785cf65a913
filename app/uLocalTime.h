#pragma once
// Dates and times as the user's locale writes them.
#include <QDate>
#include <QString>
#include <QTime>

// The locale's long time format without the time zone ("14:03:22").
QString LongTimeText(const QTime &time);
QString ShortDateText(const QDate &date);
