/*
 * Chooses a decoder for one image file by extension and plug-in priority, and returns the filled
 * buffer or nullptr. The short form only supplies the program-wide plug-ins and the stored
 * priority to the form that does the work.
 */
#include "media/LoadImageToDib.h"

#include "foundation/SettingKeys.h"
#include "media/CollectionSusie.h"

namespace vantor {

std::unique_ptr<clsDib> LoadImageToDib(const QString &fileName, bool flag)
{
    return LoadImageToDib(fileName, flag, SusiePlugins(), GetFlgSusiePriority());
}

std::unique_ptr<clsDib> LoadImageToDib(const QString &fileName, bool flag, CollectionSusie &plugins, bool susiePriority)
{
    bool native = false;
    if (!susiePriority) {
        const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
        const QString ext = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
        // The added dot and semicolon force a whole-extension match: "photo.JPG" becomes ".jpg;"
        // and is found, while "x.jp" becomes ".jp;" and is not.
        native = QStringLiteral("*.bmp;*.jpg;*.jpeg;*.png;*.gif;").contains(QLatin1Char('.') + ext + QLatin1Char(';'));
    }
    auto dib = std::make_unique<clsDib>();
    bool ok;
    if (native) {
        ok = dib->LoadFromFile(fileName, flag);
    } else if (clsSusie *plugin = plugins.SetFile(fileName, 1)) {
        HLOCAL info = 0, bits = 0;
        plugin->DecodePicture(1, 0, SusieProgressCallback, QString(), &info, &bits);
        ok = dib->SethMemDib(info, bits);
        // SethMemDib has copied both blocks by now, so the handles can go.
        FreeLocalHandle(info);
        FreeLocalHandle(bits);
    } else {
        ok = dib->LoadFromFile(fileName, flag);
    }
    return ok ? std::move(dib) : nullptr;
}

} // namespace vantor
