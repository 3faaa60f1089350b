#pragma once
// XML namespaces as the SVG reader needs them: elements of SVG's namespace
// by their local names ("svg:rect" becomes "rect"), every other element
// renamed to a name no SVG element has, so that it is passed over whole.
#include <QString>

namespace vantor {

inline constexpr char16_t kSvgNamespace[] = u"http://www.w3.org/2000/svg";

// The name elements of other namespaces are given.
inline constexpr char16_t kForeignSvgElement[] = u"x-foreign";

// Rewrites text from the root element's start tag at rootAt on. False, with
// text unchanged, when the root is no svg element of SVG's namespace. In a
// document that binds the default namespace nowhere, unprefixed elements are
// SVG's: a file written without its declaration, as hand-made ones often are.
bool NormaliseSvgNamespaces(QString &text, int rootAt);

} // namespace vantor
