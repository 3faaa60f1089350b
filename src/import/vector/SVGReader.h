#pragma once
// Reader of SVG and SVGZ documents into a vector image: one shape per
// drawable element (path, polyline, polygon, rect, line, and what a use
// brings in), in document order. Two passes over the text: an index of ids
// and gradients, then the elements with the current style and matrix stack.
#include "import/vector/SvgStyle.h"
#include "import/vector/clsSvgGradientData.h"
#include "import/vector/clsSvgIDInfo.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>

namespace vantor {

class clsVector;
class clsSWFTagDefineShape;
class VectorProgressScope;

class SVGReader {
public:
    explicit SVGReader(clsVector &target) : m_v(target) {}
    // extension: "svg", or "svgz" (zlib or gzip, or plain text passed through).
    bool LoadSVGFile(const QString &hostPath, const QString &extension);

    // Limits against hostile documents.
    static constexpr int kMaxUseDepth = 32;
    static constexpr qint64 kMaxElementSteps = 1000000;

private:
    struct IdEntry {
        int kind = 0; // 1 entity, 2 element span, 3 gradient
        QString entity;
        clsSvgIDInfo span;
        std::shared_ptr<clsSvgGradientData> gradient;
    };

    void addId(const QString &key, IdEntry e);
    void ParseEntityDecls(const QString &subset);
    void IndexSvgIDs(const QString &t, int &pos, int depth);
    void ParseSvgElements(const QString &t, int &pos, SvgStyle &style, VectorProgressScope *bar, int depth);
    QString ParseSvgGroupAttributes(const QString &t, int &pos, SvgStyle &style, const QString &tag);
    void AddSvgShape(const clsSWFTagDefineShape &shape);
    bool applyPresentation(const QString &name, const QString &value, SvgStyle &style, QString *fillText,
                           bool lineJoin = true, bool fillOpacity = true);
    void ParseStyleAttributes(QString styleText, QString &fillText, SvgStyle &style);
    void applyGroupFill(const QString &value, SvgStyle &style);

    bool DefineGradient(const QString &t, int &pos, bool linear);
    void ParseGradientStops(const QString &t, int &pos, clsSvgGradientData &g);
    bool resolveLink(clsSvgGradientData &g, int depth);
    qint32 MakeLinearGradientFill(clsSWFTagDefineShape &shape, clsSvgGradientData &g, qint32 alpha,
                                  const SvgMatrixList &own, const SvgMatrixList &stack, qint32 x, qint32 y,
                                  qint32 w, qint32 h, float invScale);
    qint32 MakeRadialGradientFill(clsSWFTagDefineShape &shape, clsSvgGradientData &g, qint32 alpha,
                                  const SvgMatrixList &own, const SvgMatrixList &stack, qint32 x, qint32 y,
                                  qint32 w, qint32 h, float invScale);
    PointF gradientUnits(const clsSvgGradientData &g, PointF p, qint32 x, qint32 y, qint32 w, qint32 h,
                         float s) const;
    qint32 makeFill(clsSWFTagDefineShape &shape, const QString &fillText, const SvgStyle &style,
                    const SvgMatrixList &own, qint32 x, qint32 y, qint32 w, qint32 h);
    void addLine(clsSWFTagDefineShape &shape, const SvgStyle &style, qint32 width, qint32 startCap, qint32 miter);

    bool ParseSvgPath(const QString &t, int &pos, clsSWFTagDefineShape &shape, SvgStyle style, const QString &tag);
    bool ParseSvgRect(const QString &t, int &pos, clsSWFTagDefineShape &shape, SvgStyle style);
    bool ParseSvgLine(const QString &t, int &pos, clsSWFTagDefineShape &shape, SvgStyle style);
    bool ParseSvgUse(const QString &t, int &pos, SvgStyle style, int depth);

    clsVector &m_v;
    QString m_text;
    QHash<QString, IdEntry> m_ids;
    QSet<QString> m_activeUses;
    int m_useDepth = 0;
    qint64 m_steps = 0;
};

} // namespace vantor
