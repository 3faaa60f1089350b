#pragma once
// The movie the library writes to preview one symbol (a sprite, a vector
// image, a video) for its dialogs and the selection box. Each running
// program has a name of its own, "SyblPrev-<pid>.swf" in the writable
// program folder, so that two instances never show or overwrite each
// other's preview.
#include <QString>

namespace vantor {

// This process's preview movie (host form).
QString SymbolPreviewPath();

// Removes this process's preview movie and those left by processes that
// have ended; a running instance's stays.
void RemoveSymbolPreviewFiles();

} // namespace vantor
