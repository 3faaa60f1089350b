#pragma once
// Qt's file dialogs write sizes ("0 bytes") and dates ("18 Dec") by the
// system locale, which Qt reads from the environment once, when it is first
// asked. While this is held the environment names Japanese; settle() has Qt
// read it, then gives the environment back, so that the programs this one
// starts (a browser, an editor) get the user's own locale.
#include <QByteArray>
#include <optional>

namespace vantor {

class JapaneseSystemLocale {
public:
    JapaneseSystemLocale();
    ~JapaneseSystemLocale();
    JapaneseSystemLocale(const JapaneseSystemLocale &) = delete;
    JapaneseSystemLocale &operator=(const JapaneseSystemLocale &) = delete;

    // Has Qt take the locale now and restores the environment.
    void settle();

private:
    std::optional<QByteArray> m_saved; // LC_ALL as it was, none when unset
    bool m_settled = false;
};

} // namespace vantor
