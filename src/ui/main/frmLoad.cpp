/*
 * Shows the start-up movie in a frameless window and decides when it is over. The constructor
 * loads the movie, passes it the version text, takes the window size from its stage and starts the
 * clock m_loaded. From then on blEnd combines the movie's own command, kept in m_end, with the
 * time passed. FSCommand emits ended, which lets waitForEnd return before the limit.
 */
#include "ui/main/frmLoad.h"

#include "foundation/AppFolder.h"
#include "foundation/ProgramVersion.h"
#include "ui/main/frmMain.h"
#include "ui/player/SwfPlayerView.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace vantor {

namespace {
// Read again at every check, so a change also reaches a splash already showing.
int g_timeLimit = frmLoad::TimeLimitMs;

// "true"/"false" in any case, or a number (0 is false); nothing else.
std::optional<bool> readBoolean(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // "1" and "-2.5" count as true and "0.0" as false; an empty text or "yes" gives no value.
    const double n = t.toDouble(&ok);
    if (ok)
        return n != 0.0;
    return std::nullopt;
}
} // namespace

frmLoad::frmLoad(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_view(new SwfPlayerView(this))
{
    setObjectName(QStringLiteral("frmLoad"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    SwfPlayer &player = m_view->player();
    player.setMovie(QStringLiteral("Window"));
    player.setMovie(MoviePath());
    player.setQuality(1);
    player.setLoop(false);
    player.setVariable(QStringLiteral("p_version"), VersionText());
    player.setVariable(QStringLiteral("blGetVersion"), QStringLiteral("true"));
    connect(&player, &SwfPlayer::fsCommand, this, &frmLoad::FSCommand);
    const QSize stage = player.stageSize();
    resize(stage.isEmpty() ? QSize(320, 160) : stage);
    // The splash stands in the middle of the screen the program starts on.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The clock starts even when no movie could be loaded, so blEnd still turns true at the limit.
    m_loaded.start();
    if (player.isLoaded())
        player.play();
}

frmLoad::~frmLoad() = default;

QString frmLoad::MoviePath()
{
    return programFolder() + QStringLiteral("/load/load.swf");
}

QString frmLoad::VersionText()
{
    return GetVersionString() + frmMain::EditionTag();
}

bool frmLoad::blEnd() const
{
    return m_end || m_loaded.elapsed() >= g_timeLimit;
}

void frmLoad::FSCommand(const QString &command, const QString &args)
{
    if (command != QLatin1String("blEnd"))
        return;
    // An unreadable argument leaves m_end as it was; a readable false clears it.
    if (const auto value = readBoolean(args)) {
        m_end = *value;
        if (m_end)
            Q_EMIT ended();
    }
}

void frmLoad::waitForEnd()
{
    if (blEnd())
        return;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &frmLoad::ended, &loop, &QEventLoop::quit);
    // A timer may fire a little early: wait again for what is left.
    while (!blEnd()) {
        // With a limit of 5000 and 4998 ms passed this waits 2 ms. The floor of 1 covers the clock
        // passing the limit between the loop's check and this line.
        limit.start(int(std::max<qint64>(1, g_timeLimit - m_loaded.elapsed())));
        loop.exec();
    }
}

void frmLoad::setTimeLimitForTests(int ms)
{
    g_timeLimit = ms;
}

int frmLoad::timeLimit()
{
    return g_timeLimit;
}

} // namespace vantor
