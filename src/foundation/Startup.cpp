#include "foundation/Startup.h"

#include "foundation/AppFolder.h"
#include "foundation/Files.h"
#include "foundation/LayerIconPictures.h"
#include "foundation/SettingKeys.h"
#include "foundation/TraceLog.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <array>

namespace vantor {

// Version halves of rich-edit 5.1 and 5.30: the script editor's modern road.
FileVersionHalves Riched32Version{(5u << 16) | 1u, 0};
FileVersionHalves Riched20Version{(5u << 16) | 30u, 0};
bool HasMSComCtl = true;

void GetComCtlVersion(int &major, int &minor)
{
    major = 6;
    minor = 0;
}

namespace {

const QString kCannotStart = QStringLiteral("起動できません。");

class LinkedLibraries : public OutsideLibraryLoader {
public:
    bool load(const QString &) override { return true; }
    void free(const QString &) override {}
};

struct StartupState {
    std::shared_ptr<OutsideLibraryLoader> loader = std::make_shared<LinkedLibraries>();
    std::array<bool, 6> loaded{};
    QString pluginPatterns;
    ImagePluginRegistrar registrar;
    Collection<QString> classNames;
};

StartupState &state()
{
    static StartupState s;
    return s;
}

QString dialogFilter(const QString &description, const QString &patterns)
{
    const QString plugins = ImagePluginPatterns();
    const QString all = plugins.isEmpty() ? patterns : patterns + QLatin1Char(';') + plugins;
    return description + QStringLiteral(" (") + all + QStringLiteral(")") + QChar(0) + all + QChar(0);
}

} // namespace

QSize ScreenSizeInPixels()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

bool CheckScreenSize(const QSize &pixels)
{
    if (pixels.width() >= 640 && pixels.height() >= 480)
        return true;
    MsgBox(QStringLiteral("本ソフトは640x480以上の解像度を要求します。\r\n") + kCannotStart, Msg::Exclamation);
    return false;
}

const QStringList &OutsideLibraryNames()
{
    static const QStringList names{QStringLiteral("aclib.dll"),    QStringLiteral("zlib.dll"),
                                   QStringLiteral("imgctl.dll"),   QStringLiteral("susiectl.dll"),
                                   QStringLiteral("VBMP3.dll"),    QStringLiteral("stools.dll")};
    return names;
}

std::shared_ptr<OutsideLibraryLoader> setOutsideLibraryLoader(std::shared_ptr<OutsideLibraryLoader> loader)
{
    if (!loader)
        loader = std::make_shared<LinkedLibraries>();
    return std::exchange(state().loader, std::move(loader));
}

bool LoadOutsideLibraries()
{
    StartupState &s = state();
    const QStringList &names = OutsideLibraryNames();
    for (int i = 0; i < names.size(); ++i) {
        if (!s.loader->load(names[i])) {
            MsgBox(names[i] + QStringLiteral(" が見つかりません。"), Msg::Exclamation, QStringLiteral("Dll読込エラー"));
            return false;
        }
        s.loaded[std::size_t(i)] = true;
        if (names[i] == QLatin1String("VBMP3.dll"))
            s.loader->vbmp3Init();
    }
    return true;
}

void FreeOutsideLibraries()
{
    StartupState &s = state();
    const QStringList &names = OutsideLibraryNames();
    for (int i = 0; i < names.size(); ++i) {
        if (!s.loaded[std::size_t(i)])
            continue;
        if (names[i] == QLatin1String("VBMP3.dll")) {
            s.loader->vbmp3Stop();
            s.loader->vbmp3Close();
            s.loader->vbmp3Free();
        }
        s.loader->free(names[i]);
        s.loaded[std::size_t(i)] = false; // freed once, whoever calls again
    }
}

QString ImagePluginPatterns()
{
    return state().pluginPatterns;
}

void setImagePluginPatterns(const QString &patterns)
{
    state().pluginPatterns = patterns;
}

void setImagePluginRegistrar(ImagePluginRegistrar registrar)
{
    state().registrar = std::move(registrar);
}

void RegisterImagePlugins()
{
    StartupState &s = state();
    s.pluginPatterns.clear();
    if (!GetFlgLoadSusie())
        return;
    const QString folder = GetSusiePath();
    if (folder.isEmpty() || !FolderExists(folder) || !s.registrar)
        return;
    s.pluginPatterns = s.registrar(folder);
}

const Collection<QString> &ClassNameList()
{
    return state().classNames;
}

void CollectClassNames(const QString &hostFolder)
{
    Collection<QString> &names = state().classNames;
    names.Clear();
    const QString folder = hostFolder.isEmpty() ? programFolder() + QStringLiteral("/class") : hostFolder;
    QDir dir(folder);
    if (!dir.exists())
        return;
    // "*.as" as Windows matched it, without case; two files whose names
    // differ only in case are one class there, so the second is skipped.
    dir.setNameFilters({QStringLiteral("*.as")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name);
    for (const QFileInfo &f : dir.entryInfoList()) {
        const QString name = f.fileName();
        if (!name.endsWith(QLatin1String(".as"), Qt::CaseInsensitive))
            continue;
        const QString className = name.left(name.size() - 3);
        if (className.isEmpty() || names.Contains(className))
            continue;
        names.Add(className, className);
    }
}

void DeleteObsoleteKeywordFile()
{
    const QString relative = QStringLiteral("keyword/default/keyword5.txt");
    for (const QString &path : {programFolder() + QLatin1Char('/') + relative, writablePath(relative)}) {
        if (QFileInfo::exists(path))
            QFile::remove(path); // may fail where the folder is read-only: then it stays
    }
}

QString SkinFilePath(const QString &fileName)
{
    return toHostPath(ExpandAppDirMacro(GetSkinPath()) + fileName);
}

QStringList SkinFileNames()
{
    return {QStringLiteral("commandicons.bmp"), QStringLiteral("symbolicons.bmp")};
}

QStringList MissingResourceFiles()
{
    QStringList missing;
    for (const QString &name : SkinFileNames()) {
        const QString path = SkinFilePath(name);
        if (!isRegularFile(path) || !QFileInfo(path).isReadable())
            missing << path;
    }
    return missing;
}

bool ReportMissingResourceFiles()
{
    const QStringList missing = MissingResourceFiles();
    if (missing.isEmpty())
        return true;
    MsgBox(QStringLiteral("次のファイルが見つかりません。アイコンは表示されません。\r\n\r\n") + missing.join(QStringLiteral("\r\n")),
           Msg::Exclamation);
    return false;
}

bool PrepareStartup()
{
    try {
        if (!LoadOutsideLibraries()) {
            FreeOutsideLibraries();
            return false;
        }
        LoadLayerIconPictures();
        RegisterImagePlugins();
        DeleteObsoleteKeywordFile();
        InitTraceLog();
        CollectClassNames();
        return true;
    } catch (const VantorError &e) {
        MsgBox(QStringLiteral("Sub Main()\r\nErr Number：%1\r\n%2").arg(e.number()).arg(e.description()), Msg::Exclamation);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("Sub Main()\r\nErr Number：%1\r\n%2").arg(ErrNo::InvalidCall).arg(QString::fromLocal8Bit(e.what())),
               Msg::Exclamation);
    }
    return false;
}

QString CommandLineText(const QStringList &arguments)
{
    QStringList parts;
    for (const QString &a : arguments)
        parts << ((a.contains(QLatin1Char(' ')) || a.contains(QLatin1Char('\t'))) ? QLatin1Char('"') + a + QLatin1Char('"') : a);
    return parts.join(QLatin1Char(' '));
}

QString HandOffText(const QStringList &arguments, const QString &workingFolder)
{
    const QDir base(workingFolder);
    for (const QString &a : arguments) {
        if (a.isEmpty() || a.startsWith(QLatin1Char('-')))
            continue;
        // Whatever it names goes: the running window says why it cannot
        // open a file that is missing or no file.
        const QFileInfo info(base, a);
        return CommandLineText({QDir::cleanPath(info.absoluteFilePath())});
    }
    return QString();
}

QString GetImageFileFilter()
{
    return dialogFilter(QStringLiteral("画像ファイル"),
                        QStringLiteral("*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.swf;*.pdr;*.svg;*.svgz"));
}

QString GetBitmapFileFilter()
{
    return dialogFilter(QStringLiteral("ビットマップ画像ファイル"), QStringLiteral("*.bmp;*.jpg;*.jpeg;*.png;*.gif"));
}

} // namespace vantor
