#pragma once
// The one error type of the program: a number, the source that raised it
// ("clsLayer[StartFrame]") and its message, as the classes report misuse.
#include <QString>
#include <exception>
#include <string>

namespace vantor {

// Error numbers the code raises and catches by value.
namespace ErrNo {
constexpr int InvalidCall = 5;         // invalid procedure call or argument
constexpr int Overflow = 6;            // a number does not fit its type
constexpr int OutOfMemory = 7;
constexpr int DivisionByZero = 11;
constexpr int SubscriptOutOfRange = 9; // a collection or array index is out of range
constexpr int TypeMismatch = 13;       // a text does not convert to the wanted type
constexpr int FileNotFound = 53;
constexpr int FileIO = 57;             // device or read/write failure
constexpr int InputPastEnd = 62;       // a read found no (more) data
constexpr int PermissionDenied = 70;
constexpr int PathNotFound = 76;
constexpr int ObjectNotSet = 91;       // an object the call needs is missing (null)
constexpr int InvalidPattern = 93;     // a malformed Like pattern
constexpr int BadFileFormat = 321;     // a damaged or foreign file
constexpr int ResourceNotFound = 326;  // no resource of that number
constexpr int NotSupported = 438;      // the object does not support that property or method
constexpr int DuplicateKey = 457;      // the key is already held by an item of the collection
constexpr int ObjectError = static_cast<int>(0x80040000u); // base of class errors
} // namespace ErrNo

class VantorError : public std::exception {
public:
    VantorError(int number, QString source, QString description);

    int number() const noexcept { return m_number; }
    const QString &source() const noexcept { return m_source; }
    const QString &description() const noexcept { return m_description; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_source;
    QString m_description;
    std::string m_what;
};

// Raise helpers for the common cases.
[[noreturn]] void raiseError(int number, const QString &source, const QString &description);
[[noreturn]] void raiseTypeMismatch(const QString &source, const QString &text);
[[noreturn]] void raiseSubscript(const QString &source);
[[noreturn]] void raiseBadFile(const QString &source, const QString &description);

} // namespace vantor
