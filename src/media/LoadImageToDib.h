#pragma once
// The one door from an image file to a bitmap buffer: BMP, PNG, JPEG and GIF
// go to the program's own decoders, other files to the image plug-ins first
// (all files when [Setting] flgSusiePriority is on), falling back to the
// own decoders when no plug-in takes the file.
#include "media/clsDib.h"

#include <memory>

namespace vantor {

class CollectionSusie;

// nullptr when no road produced an image; flag is LoadFromFile's release flag.
std::unique_ptr<clsDib> LoadImageToDib(const QString &fileName, bool flag);
// The same with a given plug-in collection and priority (for tests).
std::unique_ptr<clsDib> LoadImageToDib(const QString &fileName, bool flag, CollectionSusie &plugins, bool susiePriority);

} // namespace vantor
