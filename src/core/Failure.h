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

// A failure at one cell of a table, so that a view can show the user which cell to mend.
class CellFailure : public Failure {
public:
    CellFailure(QString message, int column, int row) : Failure(std::move(message)), m_column(column), m_row(row) {}
    int column() const noexcept { return m_column; }
    int row() const noexcept { return m_row; } // row 0 is the heading

private:
    int m_column;
    int m_row;
};

// "List index out of bounds (%d)", raised where a list has no item at the position asked for.
Failure listIndexError(int index);
