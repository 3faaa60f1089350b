#pragma once
// Text laid along the outline of a vector symbol's first shape: one
// DefineText2 per distinct character (shared by every occurrence), and a
// sprite with one layer per letter, each letter standing at its point on the
// path, turned along it when asked and moved by the base position.
#include <QChar>
#include <QHash>
#include <memory>

namespace vantor {

class clsSWFAdmin;
class clsPropertyText;
class clsPropertyVector;
class clsLayerObjElement;
class clsSymbolData;
class clsSWFTagDefineSprite;

class SWFFitText {
public:
    explicit SWFFitText(clsSWFAdmin &movie) : m_movie(movie) {}

    // The path of the vector's first shape in pixels, scaled: the element's
    // X, Y its start, its movement points the outline in drawing order.
    static std::shared_ptr<clsLayerObjElement> MakeShapePathElement(const clsPropertyVector &vector, float scaleX,
                                                                    float scaleY);

    // Files the letters' tags into frame and answers the letter sprite's tag;
    // the text's inSprite becomes the letter sprite.
    std::shared_ptr<clsSWFTagDefineSprite> Build(int frame, clsPropertyText &text);

private:
    // The letter symbol of c, made (and its tags filed) on first use.
    std::shared_ptr<clsSymbolData> letter(QChar c, int frame, const clsPropertyText &templ);

    clsSWFAdmin &m_movie;
    // Any number of distinct characters.
    QHash<QChar, std::shared_ptr<clsSymbolData>> m_letters;
};

} // namespace vantor
