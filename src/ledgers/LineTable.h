#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class AppContext;
class StringGrid;

// A table tab's grid and the line file that keeps it, one line per column and entry.
// Add writes the input controls into the grid, delete drops the selected row, open reloads
// the grid from the file and save stores every entry and says so.
class LineTable {
public:
    using CellInput = std::function<QString()>;

    // One input per column, in column order; `relativeFile` below the program folder, as u"\\database\\zakaz.txt".
    LineTable(AppContext& context, StringGrid& grid, QString relativeFile, std::vector<CellInput> inputs);

    void add();
    void deleteSelected();
    void open();
    void save();

    QString filePath() const;

private:
    AppContext& m_context;
    StringGrid& m_grid;
    QString m_relativeFile;
    std::vector<CellInput> m_inputs;
};

namespace SaveSuccessBox {
inline const QString Caption = QStringLiteral("Сохранение");
inline const QString Text = QStringLiteral("Сохранение произошло успешно");
}
