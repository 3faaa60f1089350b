#pragma once
// The ruler along the top of the timeline as a list of texts and ticks, in
// frame numbers or, in time mode, in minutes and seconds. It is worked out
// without a widget (the text measures come from the fonts it names), and
// frmMain paints the list over the ruler band.
#include <QFont>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace vantor {

struct RulerItem {
    enum Kind { Text, Line };
    Kind kind = Line;
    // Text: its top-left corner; Line: a vertical line at x from y down to
    // bottom, bottom included.
    int x = 0;
    int y = 0;
    int bottom = 0;
    QString text;
};

class TimelineRuler {
public:
    // The band covers the rows 0 to 25; a black line closes it on y = 26.
    static constexpr int BandHeight = 26;
    static constexpr int TickBottom = 25;

    struct View {
        int innerWidth = 0;   // pixels
        qint32 cellWidth = 5; // pixels a frame, 3 to 24
        qint32 firstFrame = 1;
        bool timeMode = false;
        float frameRate = 12; // frames a second, time mode only
    };

    // Measures of a text in a font, in pixels; tests may give fixed ones.
    struct Measures {
        std::function<int(const QString &, const QFont &)> textWidth;
        std::function<int(const QFont &)> textHeight; // of "A"
    };
    static Measures fontMeasures();

    // The ruler's font: "ＭＳ ゴシック", 9 point below a cell of 4 pixels,
    // else 10; in time mode bold, shrunk while "00:00" is as wide as a
    // second (never below 1 point).
    static QFont rulerFont(const View &view, const Measures &measures);

    // Frame mode: each frame's tick on its cell's last pixel, long with the
    // number on tens, medium on fives, short otherwise. Time mode: a line
    // at each second's end and its label one pixel right of the line
    // before.
    static std::vector<RulerItem> items(const View &view, const Measures &measures);

    // The whole frame cells in view (the scroll bar's page), at least 1.
    static qint32 pageFrames(int innerWidth, qint32 cellWidth);

private:
    static std::vector<RulerItem> frameItems(const View &view, const QFont &font, const Measures &m);
    static std::vector<RulerItem> timeItems(const View &view, const QFont &font, const Measures &m);
};

} // namespace vantor
