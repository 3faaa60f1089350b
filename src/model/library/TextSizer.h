#pragma once
// Works out a text symbol's size from the fonts it is laid out with (the
// project's embedded fonts), for a text whose size is worked out when it is
// first asked for rather than when it is read (clsPropertyText::SizeWhenAsked).

namespace vantor {

class clsPropertyText;

class TextSizer {
public:
    virtual ~TextSizer() = default;
    virtual void SetTextSize(clsPropertyText &text) const = 0;
};

} // namespace vantor
