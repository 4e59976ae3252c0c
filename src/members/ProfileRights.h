#pragma once

#include "core/ProgramState.h"

#include <QString>

#include <functional>

// The three operations that change a member's profile, each refused in its own words.
enum class ProfileChange { Nick, Password, Save };

struct ProfileRefusal {
    QString caption;
    QString text;
};

ProfileRefusal refusalOf(ProfileChange change);

// The member signed in here may change their own profile; a moderator may change any.
// The selected member is asked for only when someone is signed in, so its list-index
// error appears exactly then.
bool mayChangeProfile(const ProgramState& state, const std::function<QString()>& selectedMember);
