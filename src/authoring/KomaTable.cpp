/*
 * Defines the images of a frame sequence in the target movie and lists their character IDs behind
 * two leading entries, the countdown and the frames per image.
 */
#include "authoring/KomaTable.h"

#include "authoring/DefineSymbols.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsSymbolData.h"
#include "swf/clsSWFAdmin.h"

namespace vantor {

void GetKomaIDTable(clsSWFAdmin &target, const clsPropertyKoma &koma, std::vector<qint32> &table)
{
    const qint32 frame = target.FrameCount() == 1 ? 1 : 2;
    const auto images = koma.colKomas();
    table.assign(images.size() + 2, 0);
    table[1] = koma.DispCount();
    std::size_t i = 2;
    // An empty image keeps its place with ID 0.
    for (const auto &image : images)
        table[i++] = image ? GetSymbolDefineID(target, nullptr, AsSymbolData(image), frame) : 0;
}

} // namespace vantor
