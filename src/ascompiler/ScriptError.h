#pragma once
// A compile error: the 1-based source line and the message shown to the user.
#include <QString>
#include <exception>

namespace vantor::asc {

class ScriptError : public std::exception {
public:
    ScriptError(int line, QString message) : m_line(line), m_message(std::move(message)) {}
    int line() const noexcept { return m_line; }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return "ActionScript compile error"; }

private:
    int m_line;
    QString m_message;
};

} // namespace vantor::asc
