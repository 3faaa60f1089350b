// Layer records: the first byte picks the project file version the records
// were written by, the rest is CSV text of layer records (symbol ID, the
// layer's cells, then its spans' rows) over a library holding one symbol of
// every type (ID = type). Each record is read, then everything read is
// written again and its folders linked.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "foundation/clsCSV.h"
#include "model/timeline/FakeSymbols.h"
#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/clsLayer.h"
#include "platform/codepage.h"

using namespace vantor;

VANTOR_FUZZ_TARGET(layer)
{
    if (size < 1)
        return 0;
    static const qint32 kVersions[] = {kCurrentFileVersionCode, FileVersionGate::V0_5_6, FileVersionGate::V0_5_10,
                                       FileVersionGate::V0_5_24, FileVersionGate::V0_6_2, FileVersionGate::V0_6_3};
    ProjectFileVersionScope version(kVersions[data[0] % std::size(kVersions)]);

    static const SymbolCollection symbols = [] {
        SymbolCollection all;
        for (qint32 type = 1; type <= 17; ++type)
            all.Add(test::symbol(type, type));
        return all;
    }();

    clsCSV csv;
    csv.setText(codepage::fromAnsi(fuzz::bytesOf(data + 1, size - 1)));
    csv.SetPosition(0, 0);
    LayerCollection layers;
    while (csv.Y() < csv.Rows() && layers.Count() < 64) {
        auto layer = std::make_shared<clsLayer>();
        try {
            layer->setSymbolData(GetSymbolByID(symbols, vb::CLng(csv.Value())));
            csv.Right();
            layer->Load(csv);
        } catch (const VantorError &) {
            break;
        }
        layers.Add(layer);
    }
    clsCSV out;
    for (const auto &layer : layers)
        layer->Save(out);
    (void)out.Text();
    LinkAllLayerFolders(layers);
    return 0;
}
