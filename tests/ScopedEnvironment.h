#pragma once
// An environment variable set (or, given a null value, unset) for as long as
// a test needs it, then given back as it was (unset again where it was unset).
#include <QByteArray>
#include <QtGlobal>

namespace vantor::testing {

class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_before(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_wasSet)
            qputenv(m_name, m_before);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

    const QByteArray &before() const { return m_before; }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_before;
};

} // namespace vantor::testing
