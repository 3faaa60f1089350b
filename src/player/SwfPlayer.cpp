#include "player/SwfPlayer.h"

#include "player/SwfHitTest.h"
#include "player/SwfRenderer.h"

#include <QCoreApplication>
#include <QPainter>

namespace vantor {

class SwfPlayer::ActionHost : public SwfAvm1Host {
public:
    explicit ActionHost(SwfPlayer &p) : m_p(p) {}
    int currentFrame() const override { return m_p.frameNum(); }
    int frameCount() const override { return m_p.totalFrames(); }
    int frameOfLabel(const QString &label) const override { return m_p.frameOfLabel(label); }
    void gotoFrame(int frame) override { m_p.m_root->gotoFrame(frame); }
    void setPlaying(bool playing) override { m_p.m_playing = playing; }
    SwfAvm1Value getVariable(const QString &name) const override
    {
        return m_p.m_values.value(name);
    }
    void setVariable(const QString &name, const SwfAvm1Value &value) override
    {
        m_p.m_values.insert(name, value);
        m_p.m_vars.insert(name, value.toString(m_p.m_movie->version));
    }
    void raiseCommand(const QString &command, const QString &args) override { m_p.raiseCommand(command, args); }

private:
    SwfPlayer &m_p;
};

void SwfPlayer::runActions()
{
    if (!m_root || m_runningActions)
        return;
    m_runningActions = true;
    ActionHost host(*this);
    SwfAvm1 vm(host, m_movie->version);
    // A goto inside a frame's actions runs the reached frame's actions next;
    // scripts that keep going to each other end with the step budget.
    constexpr int MaxRounds = 256;
    for (int round = 0; round < MaxRounds; ++round) {
        const QVector<QByteArray> list = m_root->takeActions();
        if (list.isEmpty())
            break;
        for (const QByteArray &code : list)
            if (!vm.run(code))
                m_scriptError = vm.error();
    }
    m_root->takeActions();
    m_runningActions = false;
    updateTimer();
}

SwfPlayer::SwfPlayer(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SwfPlayer::advance);
}

SwfPlayer::~SwfPlayer()
{
    m_root.reset();
}

void SwfPlayer::unload()
{
    m_root.reset();
    m_movie.reset();
    m_budget = SwfInstanceBudget();
    m_playing = false;
    m_timer.stop();
}

void SwfPlayer::install(std::shared_ptr<SwfMovie> movie)
{
    unload();
    m_movie = std::move(movie);
    m_root = std::make_unique<SwfTimelineInstance>(*m_movie, &m_movie->root, m_budget, 0);
    m_root->collectActions = true;
    m_scriptError.clear();
    m_root->gotoFrame(0);
    m_playing = true; // a loaded movie plays until stopped
    runActions();
    updateButtons();
    updateTimer();
}

void SwfPlayer::setMovie(const QString &path)
{
    m_path = path;
    m_error.clear();
    if (path.isEmpty() || path.compare(QLatin1String("Window"), Qt::CaseInsensitive) == 0) {
        unload();
        Q_EMIT updated();
        return;
    }
    auto movie = SwfMovie::load(path, &m_error);
    if (movie)
        install(std::move(movie));
    else
        unload();
    Q_EMIT updated();
}

bool SwfPlayer::loadBytes(const QByteArray &bytes)
{
    m_error.clear();
    auto movie = SwfMovie::parse(bytes, &m_error);
    if (movie)
        install(std::move(movie));
    else
        unload();
    Q_EMIT updated();
    return isLoaded();
}

void SwfPlayer::setQuality(int q)
{
    if (q == m_quality)
        return;
    m_quality = q;
    Q_EMIT updated();
}

int SwfPlayer::frameNum() const
{
    return m_root ? qMax(0, m_root->currentFrame()) : 0;
}

int SwfPlayer::totalFrames() const
{
    return m_movie ? m_movie->root.frameCount : 0;
}

int SwfPlayer::frameOfLabel(const QString &label) const
{
    return m_movie ? m_movie->root.labels.value(label, -1) : -1;
}

void SwfPlayer::setFrameNum(int frame)
{
    if (!m_root)
        return;
    m_root->gotoFrame(qBound(0, frame, totalFrames() - 1));
    runActions();
    updateButtons();
    Q_EMIT updated();
}

void SwfPlayer::play()
{
    if (!m_movie)
        return;
    if (!m_loop && frameNum() >= totalFrames() - 1 && totalFrames() > 1)
        m_root->gotoFrame(0); // played out: start again
    m_playing = true;
    runActions();
    updateTimer();
}

void SwfPlayer::stop()
{
    m_playing = false;
    updateTimer();
}

void SwfPlayer::updateTimer()
{
    if (!m_playing || !m_movie || !QCoreApplication::instance()) { // no event loop, no ticks
        m_timer.stop();
        return;
    }
    const double rate = m_movie->frameRate > 0 ? m_movie->frameRate : 12;
    m_timer.start(qBound(1, qRound(1000.0 / rate), 60000));
}

void SwfPlayer::advance()
{
    if (!m_root)
        return;
    const int last = totalFrames() - 1;
    if (m_root->currentFrame() >= last && !m_loop) {
        // Nested sprites keep moving on the last frame; the root stays.
        m_root->stepChildren();
        if (last > 0)
            stop();
    } else {
        m_root->step();
        runActions();
    }
    updateButtons();
    Q_EMIT updated();
}

void SwfPlayer::setBackgroundColor(int rgb)
{
    m_background = rgb & 0xFFFFFF;
    Q_EMIT updated();
}

int SwfPlayer::backgroundColor() const
{
    if (m_background >= 0)
        return m_background;
    if (m_movie && m_movie->background.isValid())
        return int(m_movie->background.rgb() & 0xFFFFFF);
    return 0xFFFFFF;
}

void SwfPlayer::setVariable(const QString &name, const QString &value)
{
    m_vars.insert(name, value);
    m_values.insert(name, SwfAvm1Value::string(value));
    Q_EMIT updated();
}

QString SwfPlayer::getVariable(const QString &name) const
{
    return m_vars.value(name);
}

QSize SwfPlayer::stageSize() const
{
    if (!m_movie)
        return QSize();
    return QSize(qRound(m_movie->frameRect.width() / 20), qRound(m_movie->frameRect.height() / 20));
}

QSize SwfPlayer::size() const
{
    return m_size.isValid() && !m_size.isEmpty() ? m_size : stageSize();
}

void SwfPlayer::render(QPainter &p, const QRectF &target) const
{
    const QColor bg = QColor::fromRgb(QRgb(0xFF000000u | quint32(backgroundColor())));
    if (!m_movie || !m_root) {
        p.fillRect(target, bg);
        return;
    }
    SwfRenderer r(*m_movie, highQuality());
    r.setVariables(&m_vars);
    r.renderStage(p, *m_root, target, bg);
}

QImage SwfPlayer::renderImage(const QSize &wanted) const
{
    QSize s = wanted.isValid() && !wanted.isEmpty() ? wanted : size();
    if (s.isEmpty())
        s = QSize(1, 1);
    QImage img(s, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return img;
    QPainter p(&img);
    render(p, QRectF(QPointF(0, 0), QSizeF(s)));
    return img;
}

QTransform SwfPlayer::deviceTransform() const
{
    return SwfRenderer::stageTransform(*m_movie, QRectF(QPointF(0, 0), QSizeF(size())));
}

void SwfPlayer::updateButtons()
{
    if (!m_root)
        return;
    SwfDisplayItem *under =
        m_pointerIn ? SwfHitTest::buttonAt(*m_movie, *m_root, deviceTransform(), m_pointer) : nullptr;
    bool changed = false;
    SwfHitTest::forEachButton(*m_root, 0, [&](SwfDisplayItem &item, int nesting) {
        const int want = &item != under ? SwfButtonChar::Up : m_pointerDown ? SwfButtonChar::Down : SwfButtonChar::Over;
        if (item.buttonState != want) {
            SwfTimelineInstance::showButtonState(item, want, *m_movie, m_budget, nesting);
            changed = true;
        }
    });
    if (changed)
        Q_EMIT updated();
}

void SwfPlayer::pointerMove(const QPointF &pos)
{
    m_pointer = pos;
    m_pointerIn = true;
    updateButtons();
}

void SwfPlayer::pointerPress(const QPointF &pos)
{
    m_pointer = pos;
    m_pointerIn = true;
    m_pointerDown = true;
    updateButtons();
}

void SwfPlayer::pointerRelease(const QPointF &pos)
{
    m_pointer = pos;
    m_pointerDown = false;
    updateButtons();
}

void SwfPlayer::pointerLeave()
{
    m_pointerIn = false;
    m_pointerDown = false;
    updateButtons();
}

} // namespace vantor
