#pragma once
// One edit text on the display list as it plays: the definition as scripts
// change it, the text with the format of each character, the format new text
// takes, and the lines the player lays it out in. The display item owns it;
// its script object (a TextField) forgets it when the item goes.
#include "player/SwfAvm1Value.h"
#include "player/SwfCharacter.h"
#include "player/SwfTextFormat.h"

#include <utility>

namespace vantor {

class SwfMovie;
class SwfAvm1Object;
class SwfTimelineInstance;
struct SwfDisplayItem;

// One laid-out line, in twips from the field's top left inside its gutter.
struct SwfTextLine {
    int start = 0, length = 0; // characters of the text, its break included
    double width = 0;          // the glyphs' advance, trailing blanks left out
    double x = 0, top = 0;     // where it starts
    double extent = 0;         // the width with its margins and indents: what a field sized to it needs
    double ascent = 0, descent = 0, leading = 0;
    double gap = 0;            // what each space adds in a justified line
    double bulletX = -1;       // where its paragraph's bullet stands (below 0: none)
    double height() const { return ascent + descent; }
};

class SwfTextField {
public:
    enum AutoSize { NoAutoSize, AutoLeft, AutoCenter, AutoRight };
    static constexpr double Gutter = 40; // two pixels round the text, in twips
    // What an auto-sized input field adds to its width for the caret (2.5 pixels, in twips).
    static constexpr double InputCaretRoom = 50;
    // An input field scrolls sideways a quarter of its inner width past its text.
    static constexpr double InputScrollRoom = 4;
    // Longer text is cut: each character keeps a format of its own.
    static constexpr int MaxTextLength = 1 << 17;
    // Whole pixels of a measured extent in twips, as scripts see a text's
    // width and height.
    static double WholePixels(double twips);
    // The text with its line breaks as the field keeps them ("\r\n" and "\n" as "\r").
    static QString normalisedBreaks(const QString &text);

    SwfTextField(const SwfMovie &movie, const SwfEditTextChar &definition);
    ~SwfTextField();
    SwfTextField(const SwfTextField &) = delete;
    SwfTextField &operator=(const SwfTextField &) = delete;

    const SwfMovie &movie() const { return m_movie; }

    // The definition as scripts left it (bounds, flags, variable); the
    // renderer draws it.
    SwfEditTextChar edit;
    // Where it is shown, and the script object standing for it.
    SwfTimelineInstance *parent = nullptr;
    SwfDisplayItem *item = nullptr;
    SwfAvm1Object *script = nullptr;
    // The clip a script shows through this field (setMask; null: none). A
    // field that is such a mask is not drawn itself; the clip forgets it
    // when the field goes.
    SwfTimelineInstance *maskee = nullptr;

    // The text, a paragraph break as "\r".
    const QString &text() const { return m_text; }
    // Replaces the whole text; it takes the new-text format.
    void setText(const QString &text);
    // Replaces the whole text with the format of each character (as html text is read).
    void setRichText(const QString &text, const QVector<SwfTextFormat> &formats);
    // Replaces characters begin .. end; the new ones take the format of the first replaced (or the new-text format).
    void replaceText(int begin, int end, const QString &text);
    int length() const { return int(m_text.size()); }

    // What all characters of begin .. end share (the new-text format for an empty field).
    SwfTextFormat textFormat(int begin, int end) const;
    void setTextFormat(int begin, int end, const SwfTextFormat &format);
    const SwfTextFormat &newTextFormat() const { return m_newFormat; }
    void setNewTextFormat(const SwfTextFormat &format);
    const SwfTextFormat &formatAt(int index) const;

    // The selected characters (the caret where they are the same), kept
    // within the text.
    int selectionBegin = 0, selectionEnd = 0;
    void select(int begin, int end);

    // Properties scripts set that the definition does not carry.
    int autoSize = NoAutoSize;
    bool background = false;
    quint32 backgroundColor = 0xFFFFFF, borderColor = 0;
    bool condenseWhite = false;
    QString restrict; // null: every character may be typed
    QString antiAliasType = QStringLiteral("normal");
    QString gridFitType = QStringLiteral("pixel");
    double sharpness = 0, thickness = 0;
    bool mouseWheelEnabled = true;
    int hscroll = 0; // in pixels, as scripts see it
    std::optional<double> tabIndex;
    // The html text the field was defined with while its text is that; null once changed.
    QString html;
    // The html text a script gave it under a style sheet, which htmlText
    // reads back as it was while the text is that; null once changed.
    QString styledHtml;
    // The value of its bound variable an html field last showed or gave
    // (null before); the field reads its variable again when it changes.
    QString variableShown;
    // Objects scripts gave it (the runner's heap keeps them while it lives).
    SwfAvm1Value styleSheet, filters;

    // Lines as laid out now, at least one.
    const QVector<SwfTextLine> &lines() const;
    // The text's extent in twips (widest line; all lines' height).
    double textWidth() const;
    // The widest line with its margins and indents, in twips.
    double textExtentWidth() const;
    double textHeight() const;
    // The first line shown (1-based) and its limits.
    int scroll() const { return m_scroll; }
    void setScroll(int line);
    int maxScroll() const;
    int bottomScroll() const;
    int maxHScroll() const;
    // The field resized to its text, as autoSize says.
    void fitToText();
    // The font that lays out a format: the movie's embedded font of that
    // name when the field embeds fonts, or null for a device font.
    const SwfFontChar *embeddedFont(const SwfTextFormat &format) const;
    // Forget the layout (after the definition changed).
    void invalidate();
    // Lay the text out again after what shapes it changed (its text, a
    // format, a flag, the box): the field scrolls back to its first line
    // and column, and an auto-sized field fits its text again.
    void relayout();
    // The next text given that is the same as the field's is still taken
    // (once the new-text format changed); true when it was so marked.
    void forceNextTextUpdate() { m_forceTextUpdate = true; }
    bool takeForcedTextUpdate() { return std::exchange(m_forceTextUpdate, false); }

private:
    void layoutLines() const;
    void changed();

    const SwfMovie &m_movie;
    QString m_text;
    QVector<SwfTextFormat> m_formats; // one per character
    SwfTextFormat m_newFormat;
    int m_scroll = 1;
    bool m_forceTextUpdate = false;
    mutable QVector<SwfTextLine> m_lines;
    mutable bool m_laidOut = false;
};

} // namespace vantor
