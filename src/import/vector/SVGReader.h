#pragma once
// Reader of SVG and SVGZ documents into a vector image: one shape per
// drawable element (path, polyline, polygon, rect, line, and what a use
// brings in), in document order. Two passes over the text: an index of ids
// and gradients, then the elements with the current style and matrix stack.
#include "import/vector/SvgStyle.h"
#include "import/vector/clsSvgGradientData.h"
#include "import/vector/clsSvgIDInfo.h"
#include "swf/clsSWFTagDefineShape.h"

#include <QHash>
#include <QPainterPath>
#include <QSet>
#include <QString>
#include <QTransform>
#include <memory>
#include <optional>
#include <vector>

namespace vantor {

class clsVector;
class clsSWFTagDefineShape;
class clsSWFTFillStyle;
class VectorProgressScope;

class SVGReader {
public:
    explicit SVGReader(clsVector &target) : m_v(target) {}
    // extension: "svg", or "svgz" (zlib or gzip, or plain text passed through).
    bool LoadSVGFile(const QString &hostPath, const QString &extension);

    // Limits against hostile documents.
    static constexpr int kMaxUseDepth = 32;
    static constexpr qint64 kMaxElementSteps = 1000000;
    // What the uses expand, in characters of the text they read again plus
    // a share per shape they draw: a few uses of each other multiply without
    // the file growing, so the work is counted as it grows, not the elements
    // alone.
    static constexpr qint64 kMaxExpansionWork = 32LL * 1024 * 1024;
    static constexpr qint64 kExpandedShapeWork = 2048;
    // The work a document may expand to grows with its own length, so that
    // reading costs a bounded multiple of the file, up to the limit above:
    // this much per character of the document, and never less than the floor.
    static constexpr qint64 kExpansionWorkPerCharacter = 64;
    static constexpr qint64 kMinExpansionWork = 2LL * 1024 * 1024;
    // The expansion work allowed for a document of length characters.
    static qint64 expansionLimitFor(qint64 length);

private:
    struct IdEntry {
        int kind = 0; // 1 entity, 2 element span, 3 gradient, 4 another element
        QString entity;
        clsSvgIDInfo span;
        std::shared_ptr<clsSvgGradientData> gradient;
    };

    void addId(const QString &key, IdEntry e);
    void ParseEntityDecls(const QString &subset);
    void expandEntities(int from);
    void IndexOtherSvgIDs(const QString &t, int pos);
    bool strokeAsArea(clsSWFTagDefineShape &shape, const clsSWFTShapeRecords &outline, qint32 fill, qint32 localWidth,
                      const QTransform &t);
    bool drawAsOnePicture(clsSWFTagDefineShape &shape, const clsSWFTShapeRecords &outline, qint32 fill, qint32 opacity);
    bool symbolOverflows(int at) const;
    bool ParseSvgSwitch(const QString &t, int &pos, SvgStyle &style, VectorProgressScope *bar, int depth);
    void IndexSvgIDs(const QString &t, int &pos, int depth, const QString &closing = QString());
    void ParseSvgElements(const QString &t, int &pos, SvgStyle &style, VectorProgressScope *bar, int depth);
    QString ParseSvgGroupAttributes(const QString &t, int &pos, SvgStyle &style, const QString &tag);
    void pushViewBox(SvgStyle &style, const qint32 vb[4], const QString &aspect);
    void AddSvgShape(const clsSWFTagDefineShape &shape);
    void addFinished(const clsSWFTagDefineShape &shape);
    bool mayCut(int edges) const;
    template <typename Cut>
    auto timedCut(Cut &&cut);
    template <typename Read>
    void asOnePicture(qint32 alpha, Read &&read);
    QPainterPath symbolViewport(const SvgStyle &style, qint32 x, qint32 y, qint32 w, qint32 h) const;
    bool applyPresentation(const QString &name, const QString &value, SvgStyle &style, QString *fillText,
                           bool lineJoin = true, bool fillOpacity = true);
    void ParseStyleAttributes(QString styleText, QString &fillText, SvgStyle &style, QString *transform = nullptr);
    void applyTransform(const QString &attribute, const QString &fromStyle, SvgMatrixList &list);
    void applyGroupFill(const QString &value, SvgStyle &style);
    static void applyPaint(const QString &value, qint32 &colour, QString &paint);

    // What a fill or stroke value paints with.
    struct Paint {
        enum Kind { None, Colour, Gradient } kind = None;
        qint32 rgb = 0;
        qint32 opacity = 255; // a one-stop gradient's stop opacity
        clsSvgGradientData *gradient = nullptr;
        QString fallback; // the colour a gradient falls back to where it cannot spread
    };
    Paint resolvePaint(const QString &text);
    bool opaqueStroke(const SvgStyle &style, const Paint &paint);

    bool DefineGradient(const QString &t, int &pos, bool linear);
    void ParseGradientStops(const QString &t, int &pos, clsSvgGradientData &g);
    // Takes what a gradient leaves out from those it links to; false when
    // it ends without stops.
    bool resolveGradient(clsSvgGradientData &g);
    // A resolved gradient's fill over its space (gradientSpace's answer).
    std::shared_ptr<clsSWFTFillStyle> MakeLinearGradientFill(const clsSvgGradientData &g, qint32 alpha,
                                                             const QTransform &space);
    std::shared_ptr<clsSWFTFillStyle> MakeRadialGradientFill(const clsSvgGradientData &g, qint32 alpha,
                                                             const QTransform &space);
    std::optional<QTransform> gradientSpace(const clsSvgGradientData &g, const SvgMatrixList &own,
                                            const SvgMatrixList &stack, qint32 x, qint32 y, qint32 w,
                                            qint32 h) const;
    std::shared_ptr<clsSWFTFillStyle> paintStyle(const Paint &p, qint32 alpha, const SvgStyle &style,
                                                 const SvgMatrixList &own, qint32 x, qint32 y, qint32 w, qint32 h);
    qint32 makeFill(clsSWFTagDefineShape &shape, const QString &fillText, const SvgStyle &style,
                    const SvgMatrixList &own, qint32 x, qint32 y, qint32 w, qint32 h);
    Paint strokePaint(const SvgStyle &style);
    void addLine(clsSWFTagDefineShape &shape, const SvgStyle &style, const Paint &paint, qint32 width,
                 qint32 startCap, qint32 miter, const SvgMatrixList &own, qint32 x, qint32 y, qint32 w, qint32 h);

    bool ParseSvgPath(const QString &t, int &pos, clsSWFTagDefineShape &shape, SvgStyle style, const QString &tag);
    bool buildShape(clsSWFTagDefineShape &shape, const SvgStyle &style, const QString &fillText,
                    const SvgMatrixList &own, const QString &geometry, const QString &tag);
    // A length attribute in twips; a percentage of the viewport's width
    // (axis 0), height (1) or diagonal (2).
    qint32 lengthTwips(const QString &value, int axis) const;
    void takeFontSize(const QString &t, int pos, SvgStyle &style);
    double m_em = 12; // the font size of the element being read
    bool ParseSvgRect(const QString &t, int &pos, clsSWFTagDefineShape &shape, SvgStyle style);
    bool ParseSvgLine(const QString &t, int &pos, clsSWFTagDefineShape &shape, SvgStyle style);
    bool ParseSvgUse(const QString &t, int &pos, SvgStyle style, int depth);

    clsVector &m_v;
    QString m_text;
    QHash<QString, IdEntry> m_ids;
    QSet<QString> m_activeUses;
    int m_useDepth = 0;
    bool m_drawNothing = false;
    bool m_expandingSymbol = false; // the next symbol is the one a use draws
    int m_offset = 0;               // where the text being read starts in the document
    double m_viewW = 100, m_viewH = 100; // the root viewport in user units (pixels)
    std::optional<QPainterPath> m_clip;  // the viewport of the symbols being drawn, in twips
    std::vector<std::vector<clsSWFTagDefineShape>> m_layers; // shapes of the groups drawn as one picture
    qint64 m_cutNanos = 0;                                   // time the cuts of this read took
    qint64 m_steps = 0;
    qint64 m_expansionWork = 0;
    qint64 m_expansionLimit = kMaxExpansionWork;
    void chargeExpansion(qint64 work);
    // The work expanding the element of id would take, uses inside it
    // included, found from its text before anything is drawn (at most a
    // little past kMaxExpansionWork), so that uses of uses of uses are
    // refused at once rather than after the bound's worth of work.
    qint64 expansionCost(const QString &id, int depth);
    QHash<QString, qint64> m_expansionCost;
    QSet<QString> m_costing;
};

} // namespace vantor
