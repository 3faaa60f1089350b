// Object effect settings and effect templates: the letter-by-letter flag,
// parameter merges, compare and copy, the effect record.
#include "RecordFixture.h"
#include "foundation/VantorError.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/clsEffectData.h"
#include "model/timeline/clsEffectElement.h"

#include <gtest/gtest.h>

using namespace vantor;
using vantor::test::recordOf;
using vantor::test::tableOf;

namespace {

// Without a third argument the default is a null QString. The merge and save tests below depend on
// value and default being set apart, since the two decide differently what is kept or written.
std::shared_ptr<clsEffectParam> param(const QString &name, const QString &value, const QString &def = {})
{
    auto p = std::make_shared<clsEffectParam>();
    p->setName(name);
    p->setValue(value);
    p->setDefValue(def);
    return p;
}

// The collection is keyed by each item's name and keeps the list's order, so the first entry is
// Item(1). The pointers are shared, so a test can watch an item change through its own pointer.
std::shared_ptr<EffectParamCollection> params(std::initializer_list<std::shared_ptr<clsEffectParam>> items)
{
    auto c = std::make_shared<EffectParamCollection>();
    for (const auto &p : items)
        c->Add(p, p->Name());
    return c;
}

// An element without a collection gives an empty list, the same as an empty collection would, so
// tests that care about null ask colEffectPrm() itself.
QStringList namesAndValues(const clsEffectElement &e)
{
    QStringList out;
    if (e.colEffectPrm())
        for (const auto &p : *e.colEffectPrm())
            out << p->Name() + "=" + p->Value();
    return out;
}

} // namespace

TEST(EffectParam, LabelCopyCompareAndChoiceItems)
{
    auto p = param("speed", "5", "1");
    EXPECT_EQ(p->Name2(), "speed");
    auto c = p->Copy();
    // The copy was taken before this rename and has to keep its own label.
    p->setName2("速さ");
    EXPECT_EQ(c->Name2(), "speed");
    c->setName2("label");
    EXPECT_EQ(c->Copy()->Name2(), "label");
    // Label, default, comment and type now all differ from p, yet Compare still says equal: of
    // what is tried here, the name and the value count.
    c->setDefValue("9");
    c->setComment("x");
    c->setParamType(2);
    EXPECT_TRUE(p->Compare(*c));
    // The value is compared as exact text, so one trailing space is a difference.
    c->setValue("5 ");
    EXPECT_FALSE(p->Compare(*c));
    // Compare tells "Speed" from "speed", unlike the merges further down, which find names without
    // regard to case.
    auto upper = param("Speed", "5");
    EXPECT_FALSE(p->Compare(*upper));
    // Line breaks go out in all three forms, CR LF, LF and CR, and the pieces are joined with
    // nothing between them.
    p->setParamElement("a\r\nb\nc\rd");
    EXPECT_EQ(p->ParamElement(), "abcd");
}

TEST(EffectData, CollectionsAreHeldByReference)
{
    clsEffectData d;
    auto first = params({param("a", "x", "1"), param("b", "y", "2")});
    d.setColPrm(first);
    // Puts each value back to its default, "x" to "1" and "y" to "2", in the shared items, so the
    // caller's collection shows it.
    d.PrmInit();
    EXPECT_EQ(first->Item(1)->Value(), "1");
    EXPECT_EQ(first->Item(2)->Value(), "2");
    d.setColPrm(first); // the same collection again keeps it
    EXPECT_EQ(first->Count(), 2);
    d.setColPrm(params({param("c", "z")}));
    EXPECT_EQ(first->Count(), 0); // emptied although the caller holds it
    EXPECT_EQ(d.colPrm()->Count(), 1);
    // The layer collection was not set here, yet it can be used at once: it is empty, not null.
    EXPECT_EQ(d.colLayer()->Count(), 0);
    EXPECT_EQ(d.endFrame(), 0);
}

TEST(EffectElement, LetterByLetterFlagNeedsItsEnable)
{
    clsEffectElement sprite;
    sprite.setBlApplyOne(true);
    EXPECT_FALSE(sprite.blApplyOne());

    // Read from a file, the stored flag is kept and written again.
    clsCSV csv = tableOf("True,in,True,0,Left,False,20,wave\r\n");
    // The third cell is "True" but nothing enabled the flag, so the getter answers false while the
    // save writes the held True. Saving through the getter would lose the flag of such a file.
    sprite.Load(csv);
    EXPECT_FALSE(sprite.blApplyOne());
    EXPECT_TRUE(recordOf(sprite).startsWith("True,in,True,"));

    clsEffectElement text;
    text.setApplyOneEnable(true);
    text.setBlApplyOne(true);
    EXPECT_TRUE(text.blApplyOne());
    // Compare uses the other's getter against this element's stored flag.
    clsEffectElement stored;
    clsCSV row = tableOf("False,in,True,0,Left,False,20,\r\n");
    stored.Load(row);
    // Both hold True, but only text has the enable. Here stored's held True meets text's getter,
    // also True. The other way round, text's True meets stored's getter, which is false, so
    // Compare is not symmetric.
    EXPECT_TRUE(stored.Compare(text));
    EXPECT_FALSE(text.Compare(stored));
}

TEST(EffectElement, MergesFollowTheTemplate)
{
    // Shared merge: the template's own items, values kept by name.
    auto a = param("a", "1", "1");
    auto c = param("c", "2", "2");
    auto tmpl = params({a, c});
    clsEffectElement e;
    e.setColEffectPrm(params({param("a", "5"), param("b", "x")}));
    // "a" takes the element's 5, "b" goes because the template lacks it, and "c" comes in with its
    // 2. The element then holds the template's own objects, so the template's "a" reads 5 as well.
    e.setColEffectPrm2(*tmpl);
    EXPECT_EQ(namesAndValues(e), (QStringList{"a=5", "c=2"}));
    EXPECT_EQ(e.colEffectPrm()->Item(1), a);
    EXPECT_EQ(a->Value(), "5");

    // Copies merge: the template is left as it was.
    auto a2 = param("a", "1", "1");
    auto tmpl2 = params({a2, param("d", "0", "7")});
    clsEffectElement f;
    f.setColEffectPrm(params({param("A", "9")}));
    // "d" has no earlier value and arrives with its default 7, not its current 0. "A" is matched
    // to "a", and the template's spelling of the name wins.
    f.setColEffectPrm3(*tmpl2);
    EXPECT_EQ(namesAndValues(f), (QStringList{"a=9", "d=7"})); // names are found without case
    EXPECT_EQ(a2->Value(), "1");
    EXPECT_NE(f.colEffectPrm()->Item(1), a2);

    // Without parameters the template's values stay as they are.
    clsEffectElement g;
    auto z = param("z", "cur", "def");
    // The value stays "cur" instead of falling back to "def".
    g.setColEffectPrm2(*params({z}));
    EXPECT_EQ(namesAndValues(g), (QStringList{"z=cur"}));

    // An empty result is no collection.
    g.setColEffectPrm2(EffectParamCollection());
    EXPECT_EQ(g.colEffectPrm(), nullptr);
    // The plain setter also turns an empty collection into null, so callers test for null and not
    // for a count of zero.
    g.setColEffectPrm(std::make_shared<EffectParamCollection>());
    EXPECT_EQ(g.colEffectPrm(), nullptr);
    // Needs parameters: on an element whose collection is null it throws.
    EXPECT_THROW(g.ReflashParam(), VantorError);

    clsEffectElement r;
    r.setColEffectPrm(params({param("k", "k"), param("m", "n"), param("q", "q")}));
    // Drops the entries whose value equals their name, so "k" and "q" go and "m" stays.
    r.ReflashParam();
    EXPECT_EQ(namesAndValues(r), (QStringList{"m=n"}));
}

TEST(EffectElement, CompareAndCopy)
{
    clsEffectElement a;
    a.setBlEffect(true);
    a.setEffectName("spin");
    a.setColEffectPrm(params({param("n", "3")}));
    auto b = a.Copy();
    EXPECT_TRUE(a.Compare(*b));
    EXPECT_NE(b->colEffectPrm()->Item(1), a.colEffectPrm()->Item(1));
    // The frame count is no part of Compare, while the effect name below is, down to its case.
    b->setEffectFrames(99);
    EXPECT_TRUE(a.Compare(*b));
    b->setEffectName("Spin");
    EXPECT_FALSE(a.Compare(*b));
    clsEffectElement none;
    EXPECT_EQ(none.Copy()->colEffectPrm(), nullptr);
    clsEffectElement withNone;
    withNone.setBlEffect(true);
    withNone.setEffectName("spin");
    // Same effect and name, but one side has no parameters: that is a difference, not an error.
    EXPECT_FALSE(a.Compare(withNone));
    auto other = a.Copy();
    // This also shows that the copy's items are its own; with shared ones both sides would read
    // "4" and compare equal.
    other->colEffectPrm()->Item(1)->setValue("4");
    EXPECT_FALSE(a.Compare(*other));
}

TEST(EffectElement, RecordCellsAndVersions)
{
    clsEffectElement text;
    text.setApplyOneEnable(true);
    text.setBlApplyOne(true);
    EXPECT_EQ(recordOf(text), "False,in,True,0,Left,False,20,\r\n");

    // The back values differ from the input where a number has no word of its own: type 5 is
    // written "loop" and returns as 2, order 7 is written as an empty cell.
    struct Case {
        qint32 type, order;
        QString expected;
        qint32 typeBack, orderBack;
    };
    for (const Case &c : {Case{1, 4, "True,out,False,3,Random,True,12,fade,a,1,b,\r\n", 1, 4},
                          Case{5, 7, "True,loop,False,3,,True,12,fade,a,1,b,\r\n", 2, 2},
                          Case{2, 2, "True,loop,False,3,Center,True,12,fade,a,1,b,\r\n", 2, 2}}) {
        clsEffectElement e;
        e.setBlEffect(true);
        e.setEffectType(c.type);
        e.setEffectInterval(3);
        e.setEfIntervalType(c.order);
        e.setBlAllStop(true);
        e.setEffectFrames(12);
        e.setEffectName("fade");
        // "c" is at its default and is not stored; "b" holds an explicit empty value.
        e.setColEffectPrm(params({param("a", "1", "0"), param("c", "2", "2"), param("b", "", "x")}));
        const QString text = recordOf(e);
        EXPECT_EQ(text, c.expected);
        clsCSV csv = tableOf(text);
        clsEffectElement back;
        // Set beforehand for the empty order cell, after which the element still reads 2; "Random"
        // in the first case has to replace it with 4.
        back.setEfIntervalType(2);
        back.Load(csv);
        EXPECT_EQ(back.EffectType(), c.typeBack);
        EXPECT_EQ(back.EfIntervalType(), c.orderBack);
        EXPECT_EQ(back.EffectFrames(), 12);
        EXPECT_EQ(namesAndValues(back), (QStringList{"a=1", "b="}));
        // Eight fixed cells and two name and value pairs make 12, so the read ends just past the
        // last pair, the empty value of "b" included.
        EXPECT_EQ(csv.X(), 12);
        // Read back, the empty value is kept through the next save.
        if (c.order == c.orderBack)
            EXPECT_EQ(recordOf(back), text);
    }

    // "IN" is not "in".
    clsCSV upper = tableOf("False,IN,False,0,Left,False,20,x\r\n");
    clsEffectElement e;
    e.Load(upper);
    // A word that matches none exactly gives 2, the type written as "loop".
    EXPECT_EQ(e.EffectType(), 2);

    // Files before 0.5.6.0 have no frame count.
    {
        // The older version applies while this object lives, which is why the case has its own
        // braces.
        ProjectFileVersionScope version(FileVersionGate::V0_5_6 - 1);
        clsCSV old = tableOf("True,out,False,0,Edge,False,wave,p,1\r\n");
        clsEffectElement o;
        o.Load(old);
        // The name follows the sixth cell directly, and the frame count keeps a new element's 20.
        // Read by the current layout, "wave" would land in the frame count.
        EXPECT_EQ(o.EffectFrames(), 20);
        EXPECT_EQ(o.EffectName(), "wave");
        EXPECT_EQ(o.EfIntervalType(), 3);
        EXPECT_EQ(namesAndValues(o), (QStringList{"p=1"}));
    }

    // An empty first cell reads nothing.
    clsCSV empty = tableOf(",x\r\n");
    clsEffectElement kept;
    kept.setEffectFrames(5);
    kept.Load(empty);
    // The read position has not moved either, so the caller still stands on the empty cell.
    EXPECT_EQ(empty.X(), 0);
    EXPECT_EQ(kept.EffectFrames(), 5);

    // A name twice fails the read.
    clsCSV twice = tableOf("True,in,False,0,Left,False,20,x,a,1,A,2\r\n");
    clsEffectElement dup;
    EXPECT_THROW(dup.Load(twice), VantorError);
}
