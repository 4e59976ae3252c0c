#include "tax/view/CountingUndo.h"

#include "ui/AvailabilityButton.h"
#include "ui/StringGrid.h"

CountingUndo::CountingUndo(StringGrid& meritGrid, StringGrid& unmatchedGrid, AvailabilityButton& button, QObject* parent)
    : QObject(parent), m_meritGrid(meritGrid), m_unmatchedGrid(unmatchedGrid), m_button(button)
{
    connect(&m_meritGrid, &StringGrid::changed, this, &CountingUndo::meritGridChanged);
    setState(State::Nothing);
}

CountingUndo::Before CountingUndo::capture(quint8 marker, quint64 collection) const
{
    return {m_meritGrid.allRows(), m_unmatchedGrid.allRows(), marker, collection};
}

void CountingUndo::counted(Before before)
{
    m_before = std::move(before);
    m_meritRevision = m_meritGrid.revision();
    m_unmatchedRevision = m_unmatchedGrid.revision();
    setState(State::Ready);
}

void CountingUndo::meritGridChanged()
{
    if (m_state == State::Ready && m_meritGrid.revision() != m_meritRevision)
        setState(State::Edited);
}

void CountingUndo::tableSaved()
{
    if (m_state == State::Ready)
        setState(State::Saved);
}

std::optional<quint8> CountingUndo::undo(quint64 collection)
{
    if (m_state != State::Ready)
        return std::nullopt;
    setState(State::Undone); // first, so putting the rows back is not taken for an edit
    m_meritGrid.setAllRows(std::move(m_before.meritRows));
    // Rows opened from a file since are the user's, not the counting's.
    if (m_unmatchedGrid.revision() == m_unmatchedRevision)
        m_unmatchedGrid.setAllRows(std::move(m_before.unmatchedRows));
    const std::optional<quint8> marker =
        collection == m_before.collection ? std::optional<quint8>(m_before.marker) : std::nullopt;
    m_before = {};
    return marker;
}

QString CountingUndo::reason() const
{
    switch (m_state) {
    case State::Nothing:
        return QStringLiteral("Отменять нечего: с запуска программы КП ещё не подсчитывались");
    case State::Ready:
        return QStringLiteral("Возвращает таблицу КП к виду до последнего подсчёта: убирает добавленные КП и новые "
                              "строки. Можно, пока таблица КП не сохранена и не изменена");
    case State::Undone:
        return QStringLiteral("Последний подсчёт уже отменён; отменить можно только один, последний подсчёт");
    case State::Edited:
        return QStringLiteral("Отменить подсчёт уже нельзя: таблица КП изменена после подсчёта");
    case State::Saved:
        return QStringLiteral("Отменить подсчёт уже нельзя: таблица КП сохранена после подсчёта");
    }
    return QString();
}

void CountingUndo::setState(State state)
{
    m_state = state;
    if (m_state == State::Ready)
        m_button.setAvailable(reason());
    else
        m_button.setUnavailable(reason());
}
