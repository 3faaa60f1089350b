#include "ui/options/frmVersionInfo.h"

#include "foundation/AppFolder.h"
#include "foundation/ShellDialogs.h"
#include "platform/LibraryVersions.h"
#include "player/SwfPlayer.h"
#include "ui/main/frmLoad.h"
#include "ui/player/SwfPlayerView.h"

#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>
#include <zlib.h>

#include <algorithm>

namespace vantor {

namespace {
constexpr int LabelWidth = 12; // "susiectl.dll" is the widest of the old names
constexpr int FlashDivisor = 65536;
constexpr int HighQuality = 1;
constexpr int ShowNormal = 1;
constexpr int FontPoints = 9;
constexpr int PlayerWidth = 320, PlayerHeight = 160;
constexpr int BannerWidth = 240, BannerHeight = 36;
constexpr int BannerPoints = 10;
const QColor BannerTop(0x2f, 0x2f, 0x6f), BannerBottom(0x8f, 0x3f, 0x9f), BannerText(Qt::white);
const QColor LinkColor(0x00, 0x00, 0xff);

QLabel *fixedLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("ＭＳ ゴシック"), FontPoints);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QGroupBox *whiteFrame(const char *name, const QString &caption, QWidget *parent)
{
    auto *frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Qt::white);
    frame->setPalette(palette);
    return frame;
}
} // namespace

frmVersionInfo::frmVersionInfo(QWidget *owner)
    : ModalDialog(owner), m_view(new SwfPlayerView(this)), m_flash(fixedLabel("lblFlashVersion", this)),
      m_libraries(fixedLabel("lblDllVersion", this))
{
    setObjectName(QStringLiteral("frmVersionInfo"));
    setWindowTitle(QStringLiteral("バージョン情報"));

    auto *flashFrame = whiteFrame("picFraFlashVersion", QString(), this);
    auto *flashRow = new QVBoxLayout(flashFrame);
    m_flash->setParent(flashFrame);
    flashRow->addWidget(m_flash);
    m_flash->setText(FlashVersionText(SwfPlayer::flashVersion()));

    auto *libraryFrame = whiteFrame("picFraDllVersion", QStringLiteral("Dllバージョン（敬称省略）"), this);
    auto *libraryColumn = new QVBoxLayout(libraryFrame);
    m_libraries->setParent(libraryFrame);
    libraryColumn->addWidget(m_libraries);
    m_libraries->setText(LibraryText());

    SwfPlayer &player = m_view->player();
    player.setMovie(QStringLiteral("Window"));
    player.setMovie(MoviePath());
    player.setQuality(HighQuality);
    player.setLoop(true);
    player.setVariable(QStringLiteral("p_version"), frmLoad::VersionText());
    player.setVariable(QStringLiteral("blGetVersion"), QStringLiteral("true"));
    const QSize stage = player.stageSize();
    m_view->setFixedSize(stage.isEmpty() ? QSize(PlayerWidth, PlayerHeight) : stage);
    if (player.isLoaded())
        player.play();

    // The banner under the player's version: a click opens the player's page.
    m_banner = new QLabel(flashFrame);
    m_banner->setObjectName(QStringLiteral("picGetFlash"));
    m_banner->setPixmap(BannerPicture());
    m_banner->setFixedSize(BannerWidth, BannerHeight);
    m_banner->setCursor(Qt::PointingHandCursor);
    m_banner->setToolTip(PlayerDownloadAddress());
    m_banner->installEventFilter(this);
    flashRow->addWidget(m_banner, 0, Qt::AlignLeft);

    m_label1 = new QLabel(QStringLiteral("使用しているライブラリの配布元："), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    for (const QString &address : LinkAddresses()) {
        auto *link = new QLabel(address, this);
        link->setObjectName(QStringLiteral("lblURL%1").arg(m_links.size()));
        QFont font = link->font();
        font.setUnderline(true);
        link->setFont(font);
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, LinkColor);
        link->setPalette(palette);
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
        m_links.push_back(link);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 0, Qt::AlignHCenter);
    layout->addWidget(flashFrame);
    layout->addWidget(libraryFrame);
    layout->addWidget(m_label1);
    for (QLabel *link : m_links)
        layout->addWidget(link);
}

frmVersionInfo::~frmVersionInfo() = default;

const QStringList &frmVersionInfo::LinkAddresses()
{
    static const QStringList addresses{QStringLiteral("https://www.qt.io/"), QStringLiteral("https://zlib.net/")};
    return addresses;
}

QString frmVersionInfo::PlayerDownloadAddress()
{
    return QStringLiteral("https://ruffle.rs/");
}

QPixmap frmVersionInfo::BannerPicture()
{
    QPixmap banner(BannerWidth, BannerHeight);
    QPainter p(&banner);
    QLinearGradient fill(0, 0, 0, BannerHeight);
    fill.setColorAt(0, BannerTop);
    fill.setColorAt(1, BannerBottom);
    p.fillRect(banner.rect(), fill);
    p.setPen(BannerText);
    p.drawRect(banner.rect().adjusted(0, 0, -1, -1));
    QFont font = p.font();
    font.setPointSize(BannerPoints);
    font.setBold(true);
    p.setFont(font);
    p.drawText(banner.rect(), Qt::AlignCenter, QStringLiteral("SWFプレーヤーを入手"));
    return banner;
}

bool frmVersionInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        auto *label = qobject_cast<QLabel *>(watched);
        if (label && label->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            if (label == m_banner) {
                OpenURL(this, PlayerDownloadAddress());
                return true;
            }
            if (std::find(m_links.begin(), m_links.end(), label) != m_links.end()) {
                OpenURL(this, label->text());
                return true;
            }
        }
    }
    return ModalDialog::eventFilter(watched, event);
}

QString frmVersionInfo::MoviePath()
{
    return programFolder() + QStringLiteral("/version/version.swf");
}

QString frmVersionInfo::FlashVersionText(int versionNumber)
{
    return QStringLiteral("Flashプラグイン：") + QString::number(double(versionNumber) / FlashDivisor, 'g', 15);
}

QString frmVersionInfo::VersionField(const QString &version)
{
    return version.leftJustified(FieldWidth, QLatin1Char(' '), true);
}

QString frmVersionInfo::FileVersionField(const QString &fileVersion)
{
    QString text = fileVersion;
    text.remove(QLatin1Char(' '));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return VersionField(text);
}

QString frmVersionInfo::LibraryLine(const QString &name, const QString &version)
{
    return name.leftJustified(LabelWidth, QLatin1Char(' ')) + QStringLiteral("：") + VersionField(version);
}

QString frmVersionInfo::LibraryText()
{
    QStringList lines;
    lines << LibraryLine(QStringLiteral("Qt"), QString::fromLatin1(qVersion()));
    lines << LibraryLine(QStringLiteral("zlib"), QString::fromLatin1(zlibVersion()));
    for (const platform::LibraryVersion &library : platform::libraryVersions())
        lines << LibraryLine(library.name, library.version);
    return lines.join(QStringLiteral("\r\n"));
}

bool frmVersionInfo::OpenURL(QWidget *owner, const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return false;
    return ShellExecuteChecked(owner, QString(), address, QString(), QString(), ShowNormal);
}

} // namespace vantor
