#pragma once
// One symbol of the project's library, or a pseudo-symbol of the layer kinds
// without one (background, label, action, layer folder): its identity, its
// linkage names, its source file, its place in the library's folders, the
// character IDs of the movie being written, and its definition, which
// setting the type creates. It also gives the texts and colours the library
// list and the timeline show, and reads and writes its project-file record.
#include "foundation/Collection.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/SymbolDefinition.h"
#include "model/timeline/TimelineSymbol.h"
#include "model/timeline/SymbolTypeCode.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <type_traits>

namespace vantor {

class clsCSV;
class clsSymbolData;

using SymbolPtr = std::shared_ptr<clsSymbolData>;

// A symbol's ID runs from 1 to this; the windows that give IDs and the
// imports that shift them keep within it.
constexpr qint32 MaxSymbolID = 9999;

// A symbol of the library (or one the timeline holds) as this class; none
// for another kind.
SymbolPtr AsSymbolData(const std::shared_ptr<TimelineSymbol> &symbol);

class clsSymbolData : public TimelineSymbol {
public:
    clsSymbolData() = default;
    clsSymbolData(const clsSymbolData &) = delete;
    clsSymbolData &operator=(const clsSymbolData &) = delete;

    qint32 Index() const override { return m_index; }
    void setIndex(qint32 v) override { ModelRevision::Step(); m_index = v; }
    qint32 ID() const override { return m_id; }
    void setID(qint32 v) { ModelRevision::Step(); m_id = v; }

    // The DefineID slot that DefineNum selects: 0 the first, 1 the second,
    // any other value the third.
    qint32 DefineID() const { return rareValue(&Rare::defineIds)[slot()]; }
    void setDefineID(qint32 v);
    // Kept as a small number: a value beyond a byte's range selects the
    // third slot as any other does.
    qint32 DefineNum() const { return rareValue(&Rare::defineNum); }
    void setDefineNum(qint32 v) { ModelRevision::Step(); setRare(&Rare::defineNum, qint8(std::clamp<qint32>(v, -128, 127))); }

    bool blExport() const { return rareValue(&Rare::exported); }
    void setblExport(bool v) { ModelRevision::Step(); setRare(&Rare::exported, v); }
    // The effective export flag: a static text laid along a shape is never exported.
    bool blExportEx() const;
    bool blExportTop() const { return rareValue(&Rare::exportTop); }
    void setblExportTop(bool v) { ModelRevision::Step(); setRare(&Rare::exportTop, v); }
    // The identifier the symbol is exported under.
    QString ExportName() const;
    const QString &ObjectName() const { return rareValue(&Rare::objectName); }
    void setObjectName(const QString &v) { ModelRevision::Step(); setRare(&Rare::objectName, v); }
    const QString &LinkClassName() const { return rareValue(&Rare::linkClassName); }
    void setLinkClassName(const QString &v) { ModelRevision::Step(); setRare(&Rare::linkClassName, v); }

    SymbolDefinition *PropertyData() const override { return m_property.get(); }
    const SymbolDefinitionPtr &PropertyDataPtr() const { return m_property; }
    // Refuses (with the message "シンボルのタイプが違います。") a definition of
    // another class than the current one; none counts as a class of its own.
    void setPropertyData(const SymbolDefinitionPtr &definition);

    const QString &FilePathName() const { return rareValue(&Rare::filePathName); }
    void setFilePathName(const QString &v) { ModelRevision::Step(); setRare(&Rare::filePathName, v); }

    // The symbol folder that holds this symbol; none at the top level. Held
    // weakly: the library owns every symbol, the folder owns none.
    std::shared_ptr<TimelineSymbol> ParentFolder() const override
    {
        return m_rare ? m_rare->parentFolder.lock() : nullptr;
    }
    void setParentFolder(std::shared_ptr<TimelineSymbol> folder) override;
    qint32 FolderDepth() const;
    // Folder symbols only: adds n to this folder's item count and to every
    // enclosing folder's.
    void AddInFolder(qint32 n);

    // The display name.
    QString Value() const override;
    qint32 eTypeEx() const override;
    qint32 BackColor() const override;
    // A symbol with a definition has the definition's type; one without
    // keeps its code beside its rare members.
    qint32 eType() const override { return m_property ? m_property->eType() : rareValue(&Rare::type); }
    // The definition factory: creates a fresh definition of the type's class
    // (also for the same type again) and forces the pseudo-symbols' IDs.
    void setEType(qint32 type);
    qint32 TypeColor() const;
    QString TypeTextEx() const override;
    QString TypeText() const;
    QString OptionText() const override;

    void InitDefineID();
    // A new symbol of this type and path with a copy of the definition's
    // settings; no identity, names, folder or IDs.
    SymbolPtr Copy() const;

    // The symbol record: the cursor at its first cell, the project folder
    // ending with "\". Both end the row.
    void Load(clsCSV &csv, const QString &folder);
    void Save(clsCSV &csv, const QString &folder) const;

    // The definition as its class, none when it is another.
    template <typename T>
    std::shared_ptr<T> PropertyAs() const
    {
        return std::dynamic_pointer_cast<T>(m_property);
    }

private:
    int slot() const { return DefineNum() == 0 ? 0 : (DefineNum() == 1 ? 1 : 2); }
    QString FileNamePart() const;
    QString TextValue() const;

    // What only some symbols have (the export names and flags; the source
    // file of media symbols; the folder of one inside a folder; the
    // character IDs of a movie being written; the type code of one without
    // a definition): made when one of them is set to other than its
    // default. A library may hold a million symbols, so the symbol and its
    // control block keep to one pool slot of 56 bytes.
    struct Rare {
        std::weak_ptr<TimelineSymbol> parentFolder;
        QString objectName;
        QString linkClassName;
        QString filePathName;
        std::array<qint32, 3> defineIds{0, 0, 0};
        // The type codes and the slot choice fit a byte each.
        qint8 type = 0;
        qint8 defineNum = 0;
        bool exported = false;
        bool exportTop = true;
    };
    Rare &rare();
    // What a symbol without them answers: a new symbol's values.
    static const Rare kNewRare;
    template <typename T>
    const T &rareValue(T Rare::*member) const
    {
        return (m_rare ? *m_rare : kNewRare).*member;
    }
    // The members are made only for a value other than a new symbol's.
    template <typename T>
    void setRare(T Rare::*member, const std::type_identity_t<T> &v)
    {
        if (m_rare || v != kNewRare.*member)
            rare().*member = v;
    }
    void setStoredType(qint32 type);
    // setEType with the definition given (none for the types without one).
    void applyType(qint32 type, SymbolDefinitionPtr definition);

    SymbolDefinitionPtr m_property;
    std::unique_ptr<Rare> m_rare;
    qint32 m_index = 0;
    qint32 m_id = -1;
};

// A symbol without a type (setEType gives it one), made in the library's
// pool: a library may hold a million.
SymbolPtr NewSymbolData();
// A definition of the symbol type's class, none for the types without one.
SymbolDefinitionPtr NewSymbolDefinition(qint32 type);
// The type code of a stored type text; 0 for any other text.
qint32 SymbolTypeFromText(const QString &text);

// Gives every symbol in the folder its ParentFolder, from the collection
// position index on, and answers the position of the folder's last member.
qint32 LinkSymbolFolderChildren(SymbolCollection &symbols, qint32 index, const SymbolPtr &folder);

// Makes the timeline's pseudo-symbols (GetSymbolByID, NewSymbol) and the
// symbol records it reads library symbols; the program installs this once
// before a project is read.
void InstallLibrarySymbolServices();

// The width in twips of a display text in the library panel's font (a
// proportional Japanese Gothic, 9 pt bold), which decides where a text
// symbol's display name is cut. Qt's font metrics measure it while a
// QGuiApplication runs; tests may install a fake. Without either a
// half-width character counts 90 twips and any other 180.
using SymbolTextMeasure = std::function<double(const QString &)>;
SymbolTextMeasure setSymbolTextMeasure(SymbolTextMeasure measure);
double measureSymbolText(const QString &text);

} // namespace vantor
