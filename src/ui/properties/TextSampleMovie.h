#pragma once
// The text dialog's sample: a one-frame movie of the text as the dialog's
// settings make it, stage the size of the dialog's player, written to
// "textEdit.swf" where the program writes (the program folder, or the
// per-user folder when that is read-only). The edited symbol is never
// touched: the text comes as a scratch definition.
#include "model/library/clsSymbolData.h"

#include <QString>

namespace vantor {

class clsPropertyText;

// Host path of the sample file.
QString TextSamplePath();

// Writes the sample to hostPath: one font (ID 1) holding the text's
// glyphs, the text as ID 2 at depth 257 (CSMTextSettings for it from SWF 8),
// or for a static text fitted to a shape the shape (ID 2) at depth 256 at a
// quarter opacity under the fitted text. Raises when the file cannot be
// written.
void WriteTextSample(const QString &hostPath, clsPropertyText &scratch, const SymbolPtr &shape, float scaleX,
                     float scaleY, int width, int height, int version);

} // namespace vantor
