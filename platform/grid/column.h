#pragma once
// Columns of the grid. Position 0 is the heading column (row selector); data
// columns are 1..DataColCount. Each column has a key (unique among non-empty
// keys, compared without regard to case), a caption, an Automation data type
// (3 long, 4 single, 5 double, 6 currency, 7 date, 8 text, 11 Boolean), a
// width in twips (1440 per inch) and a hidden flag.

#include "com/variant.h"
#include "grid/valuelist.h"

#include <QString>
#include <memory>
#include <vector>

namespace grid {

class Grilla;

class Column {
public:
    const QString& Key() const { return key_; }
    void SetKey(const QString& key);  // 5 when another column has it
    int Position() const;             // index in Columns (0 heading column)

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    com::VarType DataType() const { return type_; }
    void SetDataType(com::VarType type);
    void SetDataType(int type) { SetDataType(com::VarType(type)); }
    int Width() const { return width_; }  // twips
    void SetWidth(int twips);
    bool Hidden() const { return hidden_; }
    void SetHidden(bool hidden);
    // A read-only column is never edited, whatever the grid's flags.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);
    bool Resizable() const { return resizable_; }
    void SetResizable(bool on);

    ValueList& ValueItems() { return values_; }
    const ValueList& ValueItems() const { return values_; }
    // A shown column narrower than the texts of its value list need, in the
    // grid's letter, is widened to show each of them whole; a wider column
    // keeps its width.
    void WidenToValueList();
    // Editor: 0 a text box; n > 0 a drop-down list of the value list showing
    // n entries at a time. F2 opens that editor with its list closed; Alt+Down,
    // F4, a click on it, or Space before anything is typed drop the list
    // down. Typing, with the list closed or down, picks the first entry that
    // begins with all that was typed in this edit (BeginsWithTyped), blanks
    // included; Backspace takes back the last character; a text that begins
    // no entry leaves the cell as it was. Enter or Tab accept the entry.
    int DropDownRows() const { return dropDownRows_; }
    void SetDropDownList(int visibleRows);
    // The value a row typed into the new-row line starts with in this
    // column; Empty (the default) leaves the cell empty.
    const com::Variant& DefaultValue() const { return default_; }
    void SetDefaultValue(const com::Variant& value) { default_ = value; }

private:
    friend class Columns;
    friend class Grilla;
    friend class GridView;
    Column(Grilla* owner, const QString& key);
    void Changed(bool layout);

    Grilla* owner_;
    QString key_;
    QString caption_;
    com::VarType type_ = com::VarType::String;
    int width_ = 1200;
    bool hidden_ = false;
    bool readOnly_ = false;
    bool resizable_ = true;
    int dropDownRows_ = 0;
    com::Variant default_;
    ValueList values_;
};

class Columns {
public:
    int Count() const { return int(columns_.size()); }  // heading column included
    // 9 outside 0..Count-1.
    Column& At(int position);
    const Column& At(int position) const;
    // By key, case ignored; 9 when no column has it.
    Column& At(const QString& key);
    const Column& At(const QString& key) const;
    Column& operator[](int position) { return At(position); }
    Column& operator[](const QString& key) { return At(key); }
    // -1 when no column has the key.
    int IndexOf(const QString& key) const;
    // Appends a data column (caption = key, text, 1200 twips); 5 when the key
    // is taken.
    Column& Add(const QString& key);
    // Removes a data column with its cells; 9 for the heading column or a
    // position/key that does not exist.
    void Remove(int position);
    void Remove(const QString& key);

private:
    friend class Grilla;
    friend class Column;
    explicit Columns(Grilla* owner);
    Grilla* owner_;
    std::vector<std::unique_ptr<Column>> columns_;
};

}  // namespace grid
