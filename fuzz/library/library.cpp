// Library records: the first byte picks the project file version the records
// were written by, the rest is CSV text of symbol records (ID, file, type,
// names, export, then the definition's cells). Each record is read until a
// row starts empty, the folders are linked, and everything read is written
// again.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "foundation/VantorError.h"
#include "foundation/clsCSV.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/ProjectFileVersion.h"
#include "platform/codepage.h"

using namespace vantor;

VANTOR_FUZZ_TARGET(library)
{
    if (size < 1)
        return 0;
    fuzz::quietMessages();
    static const qint32 kVersions[] = {kCurrentFileVersionCode, FileVersionGate::V0_5_6, FileVersionCode(0, 5, 12),
                                       FileVersionGate::V0_6_2, FileVersionGate::V0_6_3, FileVersionCode(0, 7, 4, 3)};
    ProjectFileVersionScope version(kVersions[data[0] % std::size(kVersions)]);

    const QString folder = QStringLiteral("C:\\proj\\");
    clsCSV csv;
    csv.setText(codepage::fromAnsi(fuzz::bytesOf(data + 1, size - 1)));
    csv.SetPosition(0, 0);
    SymbolCollection library;
    while (csv.Y() < csv.Rows() && !csv.Value().isEmpty() && library.Count() < 256) {
        const qint32 row = csv.Y();
        auto symbol = std::make_shared<clsSymbolData>();
        try {
            symbol->Load(csv, folder);
        } catch (const VantorError &) {
            break;
        }
        symbol->setIndex(library.Count() + 1);
        library.Add(symbol);
        if (csv.Y() <= row)
            break;
    }
    for (qint32 i = 1; i <= library.Count(); ++i)
        if (SymbolPtr s = AsSymbolData(library.Item(i)); s && s->eType() == SymbolTypeCode::SymbolFolder)
            i = LinkSymbolFolderChildren(library, i + 1, s);

    clsCSV out;
    for (const auto &s : library)
        AsSymbolData(s)->Save(out, folder);
    (void)out.Text();
    return 0;
}
