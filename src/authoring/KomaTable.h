#pragma once
// The frame table of a frame-sequence symbol: every image defined, then the
// countdown, the frames per image and the images' character IDs in order.
#include <QtGlobal>
#include <vector>

namespace vantor {

class clsPropertyKoma;
class clsSWFAdmin;

// Rebuilds table as [0, DispCount, id of image 1, ...], defining the images
// into frame 1 of a one-frame movie, else into frame 2.
void GetKomaIDTable(clsSWFAdmin &target, const clsPropertyKoma &koma, std::vector<qint32> &table);

} // namespace vantor
