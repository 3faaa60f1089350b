#pragma once
// What the timeline relies on of a library symbol: the symbol a layer
// places, the pseudo-symbols of background, label, action and folder layers,
// and the few members of the type definitions that layers, the undo history
// and the template reader read. The library's symbol and definition classes
// implement these two interfaces; the timeline never needs more of them.
#include "foundation/Collection.h"
#include "model/timeline/ModelCollection.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/TimelineSlabAllocator.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

namespace vantor {

class clsCSV;
class clsLayer;
class TimelineSymbol;

// A timeline's array of layers is cut from the timeline slabs, as its
// layers are: a library of very many small timelines makes one each.
using LayerCollection = ModelCollection<std::shared_ptr<clsLayer>, TimelineSlabAllocator<std::shared_ptr<clsLayer>>>;
using SymbolCollection = ModelCollection<std::shared_ptr<TimelineSymbol>>;

// The definition object of a symbol's type (its PropertyData). Each member
// belongs to one kind of definition; the others answer the defaults.
class TimelineSymbolDefinition {
public:
    virtual ~TimelineSymbolDefinition() = default;

    // Text: a dynamic text field; the font ("_" in front: a device font).
    virtual bool blDynamic() const { return false; }
    virtual QString FontName() const { return QString(); }
    // Vector: written one shape per display depth; its number of shapes
    // (inVector.colShapeData); the symbol it morphs into.
    virtual bool blDivide() const { return false; }
    virtual qint32 ShapeCount() const { return 0; }
    virtual std::shared_ptr<TimelineSymbol> MorphSymbol() const { return nullptr; }
    // Sprite and class: their own timeline. hasColLayer is false for every
    // other kind, which has no such member.
    virtual bool hasColLayer() const { return false; }
    virtual std::shared_ptr<LayerCollection> colLayer() const { return nullptr; }
    virtual void setColLayer(std::shared_ptr<LayerCollection> /*layers*/) { ModelRevision::Step();}
    // Button: the up-state symbol.
    virtual std::shared_ptr<TimelineSymbol> UpSymbol() const { return nullptr; }
    // Frame sequence: one image symbol per frame.
    virtual std::vector<std::shared_ptr<TimelineSymbol>> colKomas() const { return {}; }
    // Sound: held as wave data, the number of its wave work file (0: none
    // made yet), its format code and sample rate; the timeline draws the
    // wave from them.
    virtual bool blWavRead() const { return false; }
    virtual qint32 WavFileNum() const { return 0; }
    virtual qint32 eFormat() const { return 0; }
    virtual qint32 sampleRate() const { return 0; }
};

class TimelineSymbol {
public:
    virtual ~TimelineSymbol() = default;

    // 1-based position in the project's library; 0 outside it.
    virtual qint32 Index() const = 0;
    virtual void setIndex(qint32 index) = 0;
    // Unique in the project; pseudo-symbols: -1 background, -2 frame label,
    // -3 frame action, -4 layer folder.
    virtual qint32 ID() const = 0;
    virtual qint32 eType() const = 0;
    // The type a link symbol links to, 14 for an open symbol folder, else eType.
    virtual qint32 eTypeEx() const { return eType(); }
    // None for types without a definition.
    virtual TimelineSymbolDefinition *PropertyData() const { return nullptr; }
    // The symbol folder that holds the symbol; none at the top level.
    virtual std::shared_ptr<TimelineSymbol> ParentFolder() const = 0;
    virtual void setParentFolder(std::shared_ptr<TimelineSymbol> folder) = 0;
    // The display name.
    virtual QString Value() const = 0;
    // The colour of the symbol's rows in lists (red in the low byte).
    virtual qint32 BackColor() const { return PseudoSymbolBackColor(eType()); }
    // The type as the layer table shows it, and the option marks after it.
    virtual QString TypeTextEx() const { return PseudoSymbolTypeText(eType()); }
    virtual QString OptionText() const { return QString(); }

    // The row colour, type text and name of the kinds that have no
    // definition (a type with one: white, "不明", empty).
    static qint32 PseudoSymbolBackColor(qint32 type);
    static QString PseudoSymbolTypeText(qint32 type);
    static QString PseudoSymbolValue(qint32 type);
    // The ID the project file stores for a layer of a kind without a library
    // symbol (-2 label, -3 action, -4 folder, -1 background and any other
    // type), and the kind an ID below 1 stands for.
    static qint32 PseudoSymbolID(qint32 type);
    static qint32 PseudoSymbolType(qint32 id);
};

// A pseudo-symbol of a layer kind without a library symbol: the background,
// a frame label, a frame action or a layer folder (any other type gives a
// background).
class PseudoSymbol : public TimelineSymbol {
public:
    explicit PseudoSymbol(qint32 type);

    qint32 Index() const override { return m_index; }
    void setIndex(qint32 index) override { ModelRevision::Step(); m_index = index; }
    qint32 ID() const override;
    qint32 eType() const override { return m_type; }
    std::shared_ptr<TimelineSymbol> ParentFolder() const override { return m_parent; }
    void setParentFolder(std::shared_ptr<TimelineSymbol> folder) override { ModelRevision::Step(); m_parent = std::move(folder); }
    QString Value() const override;

private:
    qint32 m_type;
    qint32 m_index = 0;
    std::shared_ptr<TimelineSymbol> m_parent;
};

// How pseudo-symbols are made and symbol records read; the library installs
// its own, the defaults make PseudoSymbol and read nothing.
struct SymbolServices {
    // A new symbol of the type, outside the library.
    std::function<std::shared_ptr<TimelineSymbol>(qint32 type)> newSymbol;
    // Reads the symbol record at the cursor (relative media paths against
    // the base folder) and ends its row; raises on a broken record.
    std::function<std::shared_ptr<TimelineSymbol>(clsCSV &csv, const QString &baseFolder)> loadSymbol;
};

SymbolServices &symbolServices();
// Installs services (an empty member keeps the default); returns the previous ones.
SymbolServices setSymbolServices(SymbolServices services);

// A new symbol of the type through the services.
std::shared_ptr<TimelineSymbol> NewSymbol(qint32 type);

// id > 0: the first symbol of the collection with that ID, none when absent.
// id <= 0: a new pseudo-symbol outside the collection, of the kind
// PseudoSymbolType gives for the ID.
std::shared_ptr<TimelineSymbol> GetSymbolByID(const SymbolCollection &symbols, qint32 id);

} // namespace vantor
