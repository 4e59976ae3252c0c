/*
 * Holds state that the pages share and announces its changes by signals. Each applied level gets a
 * stamp from a running count, so a part made later can work out its switches without having seen
 * the signals. The level stamp and the first day are stored before their signal goes out, so a
 * slot already reads the new value.
 */
#include "core/ProgramState.h"

LevelSwitch LevelRule::at(quint8 level) const
{
    switch (level) {
    case AccessLevels::Moderator:
        return moderator;
    case AccessLevels::Administrator:
        return administrator;
    case AccessLevels::Member:
        return member;
    default:
        return LevelSwitch::Kept;
    }
}

void ProgramState::applyLevel(quint8 level)
{
    if (level >= AccessLevels::Moderator && level <= AccessLevels::Member)
        m_appliedAt[level - AccessLevels::Moderator] = ++m_applied;
    emit levelApplied(level);
}

std::optional<bool> ProgramState::switchedOn(const LevelRule& rule) const
{
    quint64 latest = 0;
    std::optional<bool> on;
    for (quint8 level = AccessLevels::Moderator; level <= AccessLevels::Member; ++level) {
        const quint64 appliedAt = m_appliedAt[level - AccessLevels::Moderator];
        const LevelSwitch wanted = rule.at(level);
        // Stamps, not level order, decide. With Member applied first and Moderator second the
        // stamps are {2, 0, 1}; if the rule keeps at Moderator and is Off at Member, the result is
        // false.
        if (appliedAt > latest && wanted != LevelSwitch::Kept) {
            latest = appliedAt;
            on = wanted == LevelSwitch::On;
        }
    }
    return on;
}

void ProgramState::setFirstDay(QDate day)
{
    m_firstDay = day;
    emit firstDayChanged(day);
}

void ProgramState::refreshLists(std::optional<ListedNames> names)
{
    emit listsRefreshing();
    if (names) {
        memberNicks.setStringList(names->memberNicks);
        collectionNames.setStringList(names->collectionNames);
        orderNames.setStringList(names->orderNames);
    }
    emit listsRefreshed();
}

namespace {

void setIfChanged(QStringListModel& model, const QStringList& items)
{
    if (model.stringList() != items)
        model.setStringList(items);
}

} // namespace

void ProgramState::setCatalogue(const QStringList& names, const QStringList& values)
{
    setIfChanged(catalogueNames, names);
    setIfChanged(catalogueValues, values);
}
