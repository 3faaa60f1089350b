#pragma once
// The start-up splash: plays "load\load.swf" of the program folder while
// the main window loads, with the version text handed to the movie. It ends
// when the movie sends fscommand("blEnd", true) or when TimeLimitMs have
// passed since it loaded, whichever comes first; the main window waits for
// that in an event loop, never in a sleeping loop.
#include <QElapsedTimer>
#include <QWidget>
#include <functional>

namespace vantor {

class SwfPlayerView;

class frmLoad : public QWidget {
    Q_OBJECT
public:
    static constexpr int TimeLimitMs = 5000;

    explicit frmLoad(QWidget *parent = nullptr);
    ~frmLoad() override;

    // The splash's movie file.
    static QString MoviePath();
    // The version text the movie shows (p_version).
    static QString VersionText();

    // True once the movie has sent blEnd with a true argument, or the time
    // limit has passed.
    bool blEnd() const;
    // Runs events until blEnd; returns at once when it already is.
    void waitForEnd();

    SwfPlayerView *playerView() const { return m_view; }
    // The movie's command ("blEnd" compared exactly; other commands ignored).
    void FSCommand(const QString &command, const QString &args);

    // Tests shorten the limit.
    static void setTimeLimitForTests(int ms);
    static int timeLimit();

Q_SIGNALS:
    void ended();

private:
    SwfPlayerView *m_view;
    QElapsedTimer m_loaded;
    bool m_end = false;
};

} // namespace vantor
