#include "ui/controls/frmProgress.h"

#include "foundation/VBConvert.h"
#include "ui/controls/PictureBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace vantor {

namespace {
// How long showing waits for the window to be mapped, and each step.
constexpr int ExposeWaitMs = 500, ExposeStepMs = 20;


QPointer<frmProgress> &shared()
{
    static QPointer<frmProgress> p;
    return p;
}

QSize screenSize()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}
} // namespace

frmProgress::frmProgress(QWidget *owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    resize(twipsToPixels(7350), twipsToPixels(990));
    // The work goes on in the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *frame = new QLabel(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setGeometry(0, 0, width(), height());
    m_caption = new QLabel(this);
    m_caption->setGeometry(twipsToPixels(120), twipsToPixels(120), twipsToPixels(7215), twipsToPixels(375));
    QFont f(QStringLiteral("ＭＳ ゴシック"));
    m_caption->setFont(f);
    m_bar = new PictureBox(this);
    m_bar->setScaleMode(PictureBox::Scale::Pixels);
    m_bar->setGeometry(twipsToPixels(120), twipsToPixels(480), twipsToPixels(7095), twipsToPixels(375));
    m_bar->setBackColor(vbRGB(255, 255, 255));
    // Off screen, vertically centred.
    move(-width(), (screenSize().height() - height()) / 2);
}

QString frmProgress::statusText() const
{
    return m_caption->text();
}

void frmProgress::StatusText(const QString &text)
{
    m_caption->setText(text);
}

void frmProgress::Clear()
{
    m_bar->Cls();
    m_bar->Refresh();
    m_caption->setText(QString());
}

void frmProgress::Disp(int value, int total)
{
    m_bar->Cls();
    const int w = m_bar->innerWidth(), h = m_bar->innerHeight();
    // A total of 0 (callers pass more) shows an empty bar.
    const double part = total > 0 ? double(value) / double(total) : 0.0;
    GdiPainter g(m_bar->image());
    g.setPen(m_barColor);
    g.setBrush(m_barColor);
    g.rectangle(0, 0, int(vb::RoundHalfEven(w * part)), h);
    m_bar->Refresh();
    m_bar->repaint();
}

void frmProgress::ShowEx()
{
    m_running = true;
    move((screenSize().width() - width()) / 2, y());
    show();
    raise();
    // The work that follows runs without the event loop: the window is
    // mapped now (within a bound, no user input taken), so that every
    // step of the bar is drawn at once.
    if (QWindow *window = windowHandle()) {
        QElapsedTimer waited;
        waited.start();
        while (!window->isExposed() && waited.elapsed() < ExposeWaitMs)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, ExposeStepMs);
    }
    repaint();
}

void frmProgress::HideEx()
{
    m_running = false;
    move(-width(), y());
    hide();
}

void frmProgress::setVisible(bool visible)
{
    // Mapped while idle, a desktop that keeps windows on screen would pull
    // the empty window into view: it is shown only while work runs.
    QWidget::setVisible(visible && m_running);
}

frmProgress *frmProgress::instance()
{
    if (!shared())
        shared() = new frmProgress();
    return shared();
}

void frmProgress::closeEvent(QCloseEvent *event)
{
    if (shared() == this)
        shared() = nullptr;
    deleteLater();
    event->accept();
}

} // namespace vantor
