#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// The user's regional settings and today's date. The program reads them afresh at every use,
// so a change made while it runs takes effect; tests install fixed values.
class Regional {
public:
    virtual ~Regional() = default;
    virtual QChar decimalSeparator() const;
    virtual QString shortDateFormat() const; // in QDate::toString syntax
    virtual QDate today() const;

    static const Regional& current();
    static void install(const Regional* regional); // nullptr restores the system's settings
};

class FixedRegional : public Regional {
public:
    FixedRegional(QChar decimalSeparator, QString shortDateFormat, QDate today)
        : m_separator(decimalSeparator), m_dateFormat(std::move(shortDateFormat)), m_today(today)
    {}
    QChar decimalSeparator() const override { return m_separator; }
    QString shortDateFormat() const override { return m_dateFormat; }
    QDate today() const override { return m_today; }

private:
    QChar m_separator;
    QString m_dateFormat;
    QDate m_today;
};

// Installs a regional setting for the lifetime of the object.
class ScopedRegional {
public:
    explicit ScopedRegional(const Regional& regional) { Regional::install(&regional); }
    ~ScopedRegional() { Regional::install(nullptr); }
    ScopedRegional(const ScopedRegional&) = delete;
    ScopedRegional& operator=(const ScopedRegional&) = delete;
};
