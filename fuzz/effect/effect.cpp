// The effect template reader over any file: plain ("VPJ") or compressed
// ("VPJZ") project text whose symbol records make sprites, vectors and
// bitmaps by their type cell. The reader either loads the template or shows
// its message; the input's length picks the kind (in, out, loop).
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "foundation/AppFolder.h"
#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"
#include "model/timeline/FakeSymbols.h"
#include "model/timeline/LoadEffectFile.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/clsEffectData.h"

using namespace vantor;

VANTOR_FUZZ_TARGET(effect)
{
    static const bool installed = [] {
        SymbolServices services;
        services.loadSymbol = [](clsCSV &csv, const QString &) -> std::shared_ptr<TimelineSymbol> {
            const qint32 id = vb::CLng(csv.GetValue(0, csv.Y()));
            const QString type = csv.GetValue(2, csv.Y());
            const qint32 code = type == QStringLiteral("ｽﾌﾟﾗｲﾄ") ? 7 : type == QStringLiteral("ﾍﾞｸﾀ") ? 6 : 3;
            csv.CrLf();
            return test::symbol(code, id);
        };
        setSymbolServices(services);
        return true;
    }();
    (void)installed;
    fuzz::quietMessages();

    ProjectFileVersionScope version(kCurrentFileVersionCode);
    const QString path = fuzz::scratchFile(QStringLiteral("template.vpj"), fuzz::bytesOf(data, size));
    clsEffectData effect;
    (void)LoadEffectFile(toStoredPath(path), effect, qint32(size % 3), true);
    return 0;
}
