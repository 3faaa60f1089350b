#pragma once
// The dictionary entries of a movie and the timelines (the root and each
// sprite's) as the parser leaves them.
#include "player/SwfFrameTags.h"
#include "player/SwfShape.h"

#include <QHash>
#include <QImage>
#include <map>
#include <memory>

namespace vantor {

struct SwfStartSound;
struct SwfSoundStream;
class SwfVideoFrames;

struct SwfTimeline {
    int frameCount = 1;
    SwfFrameTags frames;                    // frameCount entries
    QHash<QString, int> labels;             // 0-based frame of each label
    std::shared_ptr<SwfSoundStream> stream; // the sound stream, where the timeline has one
    bool loops = true; // false: it holds on its last frame (a sprite whose tags end early)
    // Frames whose tags arrived: -1 every one (a sprite, or a movie whose End
    // tag came); else the frames shown before the file stopped, still loading.
    int framesArrived = -1;
    int framesLoaded() const { return framesArrived < 0 ? frameCount : qMin(framesArrived, frameCount); }
    bool fullyLoaded() const { return framesLoaded() >= frameCount; }
};

struct SwfCharacter {
    enum Kind { Shape, Morph, Bitmap, Font, Text, EditText, Button, Sprite, Video, Sound };
    explicit SwfCharacter(Kind k) : kind(k) {}
    virtual ~SwfCharacter() = default;
    Kind kind;
    quint16 id = 0;
};

struct SwfShapeChar : SwfCharacter {
    SwfShapeChar() : SwfCharacter(Shape) {}
    SwfShape shape;
    SwfGeometry geometry;
};

struct SwfMorphChar : SwfCharacter {
    SwfMorphChar() : SwfCharacter(Morph) {}
    QRectF startBounds, endBounds;
    QVector<SwfShapeRecord> start, end;
    QVector<SwfFillStyle> startFills, endFills;
    QVector<SwfLineStyle> startLines, endLines;
    // The shape at a ratio (0..65535), built on demand and kept.
    const SwfGeometry &at(int ratio) const;
    // Its bounds at a ratio: each side between the two shapes' own, in whole twips.
    QRectF boundsAt(int ratio) const;

private:
    mutable std::map<int, SwfGeometry> m_cache;
};

struct SwfBitmapChar : SwfCharacter {
    SwfBitmapChar() : SwfCharacter(Bitmap) {}
    QImage image; // ARGB32 premultiplied
};

struct SwfFontChar : SwfCharacter {
    SwfFontChar() : SwfCharacter(Font) {}
    int fontVersion = 1; // DefineFont, 2 or 3
    QString name;
    bool bold = false, italic = false;
    QVector<QPainterPath> glyphs; // in font units (emSize units per em)
    QVector<quint16> codes;       // character code of each glyph
    QHash<quint16, int> codeIndex; // code -> glyph
    bool hasLayout = false;
    double ascent = 0, descent = 0, leading = 0;
    QVector<double> advances;
    double emSize() const { return fontVersion == 3 ? 20480.0 : 1024.0; }
    int glyphOf(QChar c) const;
};

struct SwfTextChar : SwfCharacter {
    SwfTextChar() : SwfCharacter(Text) {}
    QRectF bounds;
    QTransform matrix;
    struct Glyph {
        int index;
        double advance;
    };
    struct Run {
        quint16 fontId = 0;
        QColor color;
        double height = 0; // twips
        double x = 0, y = 0;
        QVector<Glyph> glyphs;
    };
    QVector<Run> runs;
};

struct SwfEditTextChar : SwfCharacter {
    SwfEditTextChar() : SwfCharacter(EditText) {}
    QRectF bounds;
    bool wordWrap = false, multiline = false, password = false, readOnly = false, autoSize = false;
    bool noSelect = false, border = false, html = false, useOutlines = false;
    bool hasFont = false;
    quint16 fontId = 0;
    int fontHeight = 240;
    QColor color = Qt::black;
    int maxLength = 0;
    int align = 0; // 0 left, 1 right, 2 centre, 3 justify
    int leftMargin = 0, rightMargin = 0, indent = 0, leading = 0;
    QString variableName;
    QString initialText;
    // CSMTextSettings: the anti-aliasing scripts read back.
    bool advancedAntiAlias = false;
    int gridFit = 1; // 0 none, 1 pixel, 2 subpixel
    double thickness = 0, sharpness = 0;
};

struct SwfButtonChar : SwfCharacter {
    SwfButtonChar() : SwfCharacter(Button) {}
    enum State { Up = 1, Over = 2, Down = 4, HitTest = 8 };
    struct Record {
        int states = 0;
        quint16 charId = 0;
        int depth = 0;
        QTransform matrix;
        SwfCxForm cx;
        QVector<SwfFilter> filters;
        int blendMode = 0;
    };
    QVector<Record> records;
    bool trackAsMenu = false;
    QByteArray actions; // the button's action records, kept for the action runner
    bool conditionActions = false; // DefineButton2: actions come as condition records
};

struct SwfSpriteChar : SwfCharacter {
    SwfSpriteChar() : SwfCharacter(Sprite) {}
    SwfTimeline timeline;
    QRectF scalingGrid; // DefineScalingGrid's centre, in the sprite's twips; null without one
    qsizetype tagBytes = 0; // the length of its list of tags
};

struct SwfVideoChar : SwfCharacter {
    SwfVideoChar() : SwfCharacter(Video) {}
    int width = 0, height = 0; // pixels
    int codec = 0;      // 2 Sorenson H.263, 3 Screen Video, 4 VP6, 5 VP6 with alpha, 6 Screen Video 2
    int deblocking = 0; // 0 as the frames say, 1 off, 2 and up on
    bool smoothing = false;
    // The VideoFrame tags by frame number, and their decoded pictures.
    std::shared_ptr<SwfVideoFrames> frames;
};

} // namespace vantor
