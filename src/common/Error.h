#pragma once
#include <QString>
#include <exception>
#include <string>

namespace mf {

// A failure that is reported to the user with its own text.
class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// A failure to write a file: the whole text, which names the file, and its
// reason alone (why, and what became of the old bytes), for callers that word
// the message their own way.
class WriteError : public Error
{
public:
    WriteError(QString message, QString reason) : Error(std::move(message)), m_reason(std::move(reason)) {}
    const QString &reason() const noexcept { return m_reason; }

private:
    QString m_reason;
};

// "'abc' is not a valid integer value": the text of a failed number conversion.
inline Error invalidIntegerError(const QString &text)
{
    return Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace mf
