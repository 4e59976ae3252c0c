/*
 * Decides who may change a profile and supplies the caption and text shown when a change is
 * refused.
 */
#include "members/ProfileRights.h"

ProfileRefusal refusalOf(ProfileChange change)
{
    switch (change) {
    case ProfileChange::Nick:
        return {QStringLiteral("Ошибка"), QStringLiteral("У вас нет прав для изменения этого соклановца!")};
    case ProfileChange::Password:
        return {QStringLiteral("Ошибка"), QStringLiteral("У вас нет прав для изменения данных этого соклановца!")};
    case ProfileChange::Save:
        // Save shares the return after the switch, so the function has a result for any value.
        break;
    }
    return {QStringLiteral("Ошибка!"),
        QStringLiteral("Вы не можете сохранять данные, возможно вы не зашли под своим ником, либо у вас нет прав.")};
}

bool mayChangeProfile(const ProgramState& state, const std::function<QString()>& selectedMember)
{
    const bool moderator = state.accessLevel == AccessLevels::Moderator;
    // The selection is asked for before the moderator test, so a signed-in moderator also needs
    // one; a moderator who is not signed in does not.
    if (state.signedIn())
        return selectedMember() == state.signedInNick() || moderator;
    return moderator;
}
