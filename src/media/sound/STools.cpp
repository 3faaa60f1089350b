/*
 * Asks the MIDI engine for its title, cuts it at the first NUL within 255 characters and trims the
 * spaces; a title of spaces only comes back empty.
 */
#include "media/sound/STools.h"

#include "media/sound/VBMP3.h"
#include "platform/sound/MidiEngine.h"

namespace vantor {

QString GetSToolsTitle()
{
    QString title;
    if (!sound::midiEngine().getTitle(title))
        return {};
    // The title arrived in a 256-character buffer.
    title = CutAtNull(title.left(255));
    qsizetype from = 0, to = title.size();
    while (from < to && title[from] == QLatin1Char(' '))
        ++from;
    while (to > from && title[to - 1] == QLatin1Char(' '))
        --to;
    return title.mid(from, to - from);
}

} // namespace vantor
