/*
 * Writes a button as a SWF tag: first the records that say which symbol shows in which state, then
 * the compiled handlers. Save drives both tag versions through saveRecords, which asks
 * GetStateFlags which states one record can serve. The two share m_written, the set of states
 * already covered, so the order in which the states are visited decides which record a state
 * joins.
 */
#include "swf/clsSWFTagDefineButton.h"

#include "model/library/clsButtonMatrix.h"
#include "swf/format/SWFTwips.h"

namespace vantor {

clsSWFTagDefineButton::clsSWFTagDefineButton()
    : matrixUP(std::make_shared<clsButtonMatrix>()), matrixDown(std::make_shared<clsButtonMatrix>()),
      matrixOver(std::make_shared<clsButtonMatrix>())
{
}

void clsSWFTagDefineButton::SetAnction(const QString &script, bool &ok)
{
    // The handlers go straight into m_actions, which is cleared only on a compile error; any other
    // result but OK just sets ok to false.
    const SWFHandlerResult r = CompileEventHandlers(script, 1, m_actions);
    ok = r == SWFHandlerResult::OK;
    if (r == SWFHandlerResult::CompileError)
        m_actions.clear();
}

bool clsSWFTagDefineButton::IsSameStateLook(const clsButtonMatrix &a, const clsButtonMatrix &b)
{
    // Only the offset and the colour settings count here; the symbols are compared by the caller.
    return a.TranslatePosX() == b.TranslatePosX() && a.TranslatePosY() == b.TranslatePosY() &&
           !a.fltEditColor->CkUpDate(*b.fltEditColor);
}

// Collects the states that show symbol s with the look of m, and marks each in m_written as it
// goes. With s 0 it finds the states that have no symbol and look like m.
int clsSWFTagDefineButton::GetStateFlags(int s, const clsButtonMatrix &m)
{
    int flags = 0;
    if (s == HitTestSymbolID && IsSameStateLook(*matrixUP, m)) {
        flags = HitTest;
        m_written |= HitTest;
    }
    if (s == DownSymbolID && IsSameStateLook(*matrixDown, m)) {
        flags |= Down;
        m_written |= Down;
    }
    if (s == OverSymbolID && IsSameStateLook(*matrixOver, m)) {
        flags |= Over;
        m_written |= Over;
    }
    // The states without a symbol look like the up state. Symbol 0 itself is
    // never asked again: with no up symbol that would never end.
    if (s != 0 && s == UpSymbolID && IsSameStateLook(*matrixUP, m)) {
        // The call with 0 adds the symbolless states, but only those whose matrix also equals
        // matrixUP.
        flags |= Up | GetStateFlags(0, *matrixUP);
        m_written |= Up;
    }
    return flags;
}

namespace {
// A state's record: its offset from pixels to twips, its colour transform
// from percentages to the record's 1/256 steps.
void writeStateRecord(mdlSWFTag &out, int flags, int characterID, int depth, bool withColour,
                      const clsButtonMatrix &m)
{
    const clsFilterEditColor &c = *m.fltEditColor;
    // 100 percent becomes 256 and 50 percent 128; the added amounts pass unchanged.
    const SWFColorTransform colour{c.MultR() * 256 / 100, c.MultG() * 256 / 100, c.MultB() * 256 / 100,
                                   c.MultA() * 256 / 100, c.AddR(), c.AddG(), c.AddB(), c.AddA()};
    out.WriteButtonRecord(flags, characterID, depth, m.TranslatePosX() * SwfTwipsPerPixel,
                          m.TranslatePosY() * SwfTwipsPerPixel, withColour ? &colour : nullptr);
}
} // namespace

void clsSWFTagDefineButton::saveRecords(mdlSWFTag &out, bool withColour)
{
    // Reset for each save, or a second one would skip states covered by the first.
    m_written = 0;
    if (HitTestSymbolID != 0)
        writeStateRecord(out, GetStateFlags(HitTestSymbolID, *matrixUP), HitTestSymbolID, depth, withColour,
                         *matrixUP);
    if (DownSymbolID != 0 && !(m_written & Down))
        writeStateRecord(out, GetStateFlags(DownSymbolID, *matrixDown), DownSymbolID, depth, withColour,
                         *matrixDown);
    if (OverSymbolID != 0 && !(m_written & Over))
        writeStateRecord(out, GetStateFlags(OverSymbolID, *matrixOver), OverSymbolID, depth, withColour,
                         *matrixOver);
    // Without an up symbol the states that have none stay empty: a record
    // for character 0 would name no character.
    if (UpSymbolID != 0 && !(m_written & Up))
        writeStateRecord(out, GetStateFlags(0, *matrixUP) | Up, UpSymbolID, depth, withColour, *matrixUP);
    out.ByteAlign();
    out.SetBytes(1, 0); // CharacterEndFlag
}

void clsSWFTagDefineButton::Save(mdlSWFTag &out)
{
    const int code = TagNum();
    if (code < 0)
        return;
    const int at = out.BeginLongTag(code);
    out.SetBytes(2, m_id);
    if (Ver == 1) {
        saveRecords(out, false);
        // DefineButton runs one list of actions, on release.
        if (!m_actions.empty())
            out.WriteByteArray(m_actions.front().actions);
        out.SetBytes(1, 0);
        out.EndLongTag(at);
        return;
    }
    out.SetBits(7, 0);
    out.SetBits(1, 0); // TrackAsMenu
    out.ByteAlign();
    // The place of the action offset, which stays 0 when there are no handlers.
    const int offsetPos = out.BytePos;
    out.SetBytes(2, 0);
    saveRecords(out, true);
    if (!m_actions.empty()) {
        out.ByteAlign();
        // The offset counts from its own field: field at 10, handlers at 40, value 30.
        out.PatchBytes(offsetPos, 2, uint32_t(out.BytePos - offsetPos));
        for (const SWFCompiledHandler &a : m_actions)
            out.WriteButtonCondAction(a.flags, a.actions, a.keyCode);
        // A closing empty record.
        out.SetBytes(2, 0);
        out.SetBytes(2, 0);
        out.SetBytes(1, 0);
    }
    out.EndLongTag(at);
}

} // namespace vantor
