#pragma once
// The log the main window keeps while it starts: what was loaded, stage by
// stage ("フォントの列挙：完了" and CR LF), so that a failure can show how
// far the start got. A test can make one stage fail.
#include "foundation/VantorError.h"

#include <QString>
#include <QStringList>

namespace vantor {

class StartupLog {
public:
    StartupLog() { Clear(); }

    // Back to the first line: the outside libraries are loaded before the
    // window is made.
    void Clear();
    void Empty() { m_text.clear(); }
    // A labelled stage starts ("フォントの列挙："), and ends.
    void Begin(const QString &label);
    void End();
    const QString &Text() const { return m_text; }

    // The failure box: the log so far, "エラー", a blank line, then the
    // error's number and description.
    QString FailureText(int number, const QString &description) const;

    // Makes the stage of that number raise (tests); -1: none.
    static void setInjectedFailure(int stage);
    static int injectedFailure();
    // Raises the injected failure when stage is the one.
    static void CheckInjected(int stage);
    // The number and description of an injected failure.
    static constexpr int InjectedNumber = ErrNo::InvalidCall;
    static QString InjectedDescription();

private:
    QString m_text;
};

} // namespace vantor
