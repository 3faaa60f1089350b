/*
 * Builds the program's exception and throws it through small helpers, three of which fix the error
 * number themselves.
 */
#include "foundation/VantorError.h"

namespace vantor {

VantorError::VantorError(int number, QString source, QString description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description))
{
    // Built from the members, as the parameters are already moved from. Source and description are
    // filled in together, so a "%3" inside the source stays plain text.
    m_what = QStringLiteral("%1 (%2): %3")
                 .arg(m_number)
                 .arg(m_source, m_description)
                 .toStdString();
}

void raiseError(int number, const QString &source, const QString &description)
{
    throw VantorError(number, source, description);
}

void raiseTypeMismatch(const QString &source, const QString &text)
{
    throw VantorError(ErrNo::TypeMismatch, source,
                      QStringLiteral("型が一致しません。(\"%1\")").arg(text.left(64)));
}

void raiseSubscript(const QString &source)
{
    throw VantorError(ErrNo::SubscriptOutOfRange, source,
                      QStringLiteral("インデックスが有効範囲にありません。"));
}

void raiseBadFile(const QString &source, const QString &description)
{
    throw VantorError(ErrNo::BadFileFormat, source, description);
}

} // namespace vantor
