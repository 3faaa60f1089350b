#include "ui/options/frmVersionInfo.h"

#include "foundation/AppFolder.h"
#include "foundation/ShellDialogs.h"
#include "platform/LibraryVersions.h"
#include "player/SwfPlayer.h"
#include "ui/main/frmLoad.h"
#include "ui/player/SwfPlayerView.h"

#include <QGroupBox>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <zlib.h>

namespace vantor {

namespace {
constexpr int LabelWidth = 12; // "susiectl.dll" is the widest of the old names
constexpr int FlashDivisor = 65536;
constexpr int HighQuality = 1;
constexpr int ShowNormal = 1;
constexpr int FontPoints = 9;
constexpr int PlayerWidth = 320, PlayerHeight = 160;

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

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 0, Qt::AlignHCenter);
    layout->addWidget(flashFrame);
    layout->addWidget(libraryFrame);
}

frmVersionInfo::~frmVersionInfo() = default;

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
