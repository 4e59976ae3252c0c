#pragma once

#include "members/MemberProfile.h"
#include "members/RememberedSignIn.h"

#include <QString>
#include <QStringList>

#include <optional>

// The profile fields the members tab shows, as the user typed them ('\n' between lines).
struct ShownProfileFields {
    QString about;
    QString profession;
    QString rank;
    QStringList equipment; // the shown slots, in order

    static ShownProfileFields of(const MemberProfile& profile);
    void copyInto(MemberProfile& profile) const; // each cut to its field
};

// The profile held in memory and the member whose file it was read from.
struct HeldProfile {
    MemberProfile record;
    std::optional<QString> readFrom; // nothing until a file was read
    bool nickChanged = false;        // "Изменить логин" since the record was read
};

struct SavedProfile {
    MemberProfile record;
    QString nick; // the member whose file now holds it
    bool renamed = false;
};

// Saves the selected member's profile with the shown fields copied in.
// The nick, the password and the hidden fields come from the held record only when it was
// read from the selected member's own file; otherwise from that file, read afresh, so one
// member's sign-in data never lands in another member's file. A nick changed on the held
// record moves the profile to the new nick's file, unless a profile of that nick exists;
// the new file, the old one's removal and a remembered sign-in that follows take effect as one.
SavedProfile saveMemberProfile(const ProgramFolder& folder, const QString& selectedMember, const HeldProfile& held,
    const ShownProfileFields& shown, RememberedSignIn& remembered);

// A profile of a new account; refused when a profile of that nick exists already.
void createMemberProfile(const ProgramFolder& folder, const QString& nick, const MemberProfile& profile);

// "\n" in a text box, CR LF inside the field.
QString toFieldText(QString boxText);
QString toBoxText(QString fieldText);
