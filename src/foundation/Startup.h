#pragma once
// What the start procedure prepares and checks before the main window, and
// the small start-up services many windows call. The order of the steps is
// in src/app/main.cpp; each step is here, where tests reach it.
#include "foundation/Collection.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vantor {

// ---- machine checks -------------------------------------------------------

// The primary screen's size in pixels (0 x 0 without a screen).
QSize ScreenSizeInPixels();
// At least 640 x 480; otherwise the message box and false.
bool CheckScreenSize(const QSize &pixels);

// What the system-folder checks set: the rich-edit versions (fixed file
// version halves) that the options dialog shows and the script editor
// chooses its control by, and whether the common controls are present.
// There is no system folder here: the modern controls are always there.
struct FileVersionHalves {
    quint32 mostSignificant = 0;
    quint32 leastSignificant = 0;
};
extern FileVersionHalves Riched32Version;
extern FileVersionHalves Riched20Version;
extern bool HasMSComCtl;
// The common-controls version the tool tips ask for: the modern 6.0.
void GetComCtlVersion(int &major, int &minor);

// ---- outside libraries -------------------------------------------------------

// The six outside libraries, in the order they are loaded and freed.
const QStringList &OutsideLibraryNames();

// How a library is loaded. Our layers are linked in, so the program's loader
// never fails; tests install one that does.
class OutsideLibraryLoader {
public:
    virtual ~OutsideLibraryLoader() = default;
    virtual bool load(const QString &name) = 0;
    virtual void free(const QString &name) = 0;
    // The MP3 layer's start and stop calls.
    virtual void vbmp3Init() {}
    virtual void vbmp3Stop() {}
    virtual void vbmp3Close() {}
    virtual void vbmp3Free() {}
};
// Installs a loader; returns the previous one.
std::shared_ptr<OutsideLibraryLoader> setOutsideLibraryLoader(std::shared_ptr<OutsideLibraryLoader> loader);

// Loads the six in order; at the first failure shows "Dll読込エラー" with the
// name, loads nothing further and returns false.
bool LoadOutsideLibraries();
// Frees every loaded one, in the same order.
void FreeOutsideLibraries();

// ---- start-up state -----------------------------------------------------------

// The image plug-ins' file patterns ("" when none were loaded), which the
// two image filters append.
QString ImagePluginPatterns();
void setImagePluginPatterns(const QString &patterns);
// The plug-in host registers the plug-ins of a folder and answers their
// patterns; until the media layer installs one nothing is registered.
using ImagePluginRegistrar = std::function<QString(const QString &folder)>;
void setImagePluginRegistrar(ImagePluginRegistrar registrar);
// Registers the configured folder's plug-ins when plug-in loading is on.
void RegisterImagePlugins();

// The names of the script class files ("class\*.as" without ".as").
const Collection<QString> &ClassNameList();
// Collects them from the program folder's "class" folder (or the given one):
// the pattern matches without case; a name that differs from one already
// listed only in case is skipped.
void CollectClassNames(const QString &hostFolder = QString());

// Deletes "keyword\default\keyword5.txt" where it exists; a file that cannot
// be deleted (a read-only program folder) stays and start-up goes on.
void DeleteObsoleteKeywordFile();

// ---- resource files -------------------------------------------------------

// The picture files the windows cut their icons from, in the configured skin
// folder: "commandicons.bmp" (tool bars) and "symbolicons.bmp" (symbol
// types). Host form.
QString SkinFilePath(const QString &fileName);
QStringList SkinFileNames();
// Those of them that cannot be read (missing, or no regular file), in order.
QStringList MissingResourceFiles();
// At start: one warning that names every missing resource file, since the
// windows then show blank icons; true when none is missing.
bool ReportMissingResourceFiles();

// Steps 9 to 14 of the start: libraries, pictures, plug-ins, the obsolete
// keyword file, the trace buffers and the class names. A failure shows
// "Sub Main()" with its number and description; false means: end.
bool PrepareStartup();

// ---- services ---------------------------------------------------------------

// The command line as one text: arguments joined by blanks, those holding a
// blank in double quotes.
QString CommandLineText(const QStringList &arguments);

// What a later start hands to the running instance: the first argument that
// is no option, made absolute against this start's working folder, in the
// form of CommandLineText, whether or not a file is there (the running
// window says why it cannot open it); empty when there is none, so nothing
// is sent. The running instance has a working folder of
// its own, and the rest of the command line is no business of it.
QString HandOffText(const QStringList &arguments, const QString &workingFolder);

// Filters of the open dialogs: description NUL patterns NUL.
QString GetImageFileFilter();
QString GetBitmapFileFilter();

} // namespace vantor
