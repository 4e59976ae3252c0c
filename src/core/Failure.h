#pragma once

#include <QString>
#include <exception>

// The one exception of the program: a message text for the standard error box.
class Failure : public std::exception {
public:
    explicit Failure(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// "List index out of bounds (%d)", raised where a list has no item at the position asked for.
Failure listIndexError(int index);
