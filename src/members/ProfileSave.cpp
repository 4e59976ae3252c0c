/*
 * Saves the shown fields into a member's profile file, renaming the file when the nick was
 * changed, and creates new profiles without overwriting existing ones. A save starts from a full
 * record and overlays only the shown fields, so the other bytes survive. Line breaks are converted
 * on the way between text box and record.
 */
#include "members/ProfileSave.h"

#include "core/Failure.h"
#include "core/SafeWrite.h"

#include <QFileInfo>

namespace {

// Compares the files behind the two paths. canonicalFilePath is empty for a file that does not
// exist, and two missing files must not count as the same one.
bool sameFile(const QString& first, const QString& second)
{
    const QString canonical = QFileInfo(first).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(second).canonicalFilePath();
}

Failure nickTaken(const QString& nick)
{
    return Failure(QStringLiteral("Соклановец с ником \"%1\" уже есть на этом компьютере. Ничего не сохранено: "
                                  "выберите другой ник")
                       .arg(nick));
}

} // namespace

ShownProfileFields ShownProfileFields::of(const MemberProfile& profile)
{
    ShownProfileFields shown;
    shown.about = toBoxText(profile.text(MemberProfile::About));
    shown.profession = profile.text(MemberProfile::Profession);
    shown.rank = profile.text(MemberProfile::Rank);
    for (int slot = 0; slot < MemberProfile::ShownEquipmentSlots; ++slot)
        shown.equipment.append(profile.equipment(slot));
    return shown;
}

// Overwrites only what the tab shows. Slots from 13 up and the other bytes keep their values, and
// a shorter equipment list leaves the remaining slots alone.
void ShownProfileFields::copyInto(MemberProfile& profile) const
{
    profile.setText(MemberProfile::About, toFieldText(about));
    profile.setText(MemberProfile::Rank, rank);
    profile.setText(MemberProfile::Profession, profession);
    for (int slot = 0; slot < MemberProfile::ShownEquipmentSlots && slot < equipment.size(); ++slot)
        profile.setEquipment(slot, equipment[slot]);
}

SavedProfile saveMemberProfile(const ProgramFolder& folder, const QString& selectedMember, const HeldProfile& held,
    const ShownProfileFields& shown, RememberedSignIn& remembered)
{
    // The held record is used only if it was read from this member; otherwise the file is read
    // afresh, so another member's nick and password cannot get into it.
    const bool ownRecord = held.readFrom == selectedMember;
    const QString selectedPath = memberProfilePathForWriting(folder, selectedMember);
    SavedProfile saved;
    saved.record = ownRecord ? held.record : readMemberProfile(memberProfilePathForReading(folder, selectedMember));
    shown.copyInto(saved.record);
    saved.nick = selectedMember;

    const QString newNick = saved.record.nick();
    if (ownRecord && held.nickChanged && newNick != selectedMember) {
        const QString newPath = memberProfilePathForWriting(folder, newNick);
        // In a case-only rename the new path already exists because it is the old file. This flag
        // keeps it from being refused as taken, and below from being removed after it is written.
        const bool sameName = sameFile(newPath, selectedPath); // a case-only rename where names ignore case
        if (QFileInfo::exists(newPath) && !sameName)
            throw nickTaken(newNick);
        const auto followUp = remembered.renameFollowUp(selectedMember, newNick);
        FileGroup rename;
        rename.write(newPath, saved.record.bytes());
        if (!sameName)
            rename.remove(selectedPath);
        if (followUp)
            rename.write(followUp->log.path, followUp->log.bytes, WriteErrors::LineFile);
        rename.commit();
        // Runs only after commit has returned, so the remembered sign-in is not moved to a nick
        // whose file was not written.
        if (followUp)
            remembered.completeRename(*followUp);
        saved.nick = newNick;
        saved.renamed = true;
        return saved;
    }
    writeMemberProfile(selectedPath, saved.record);
    return saved;
}

void createMemberProfile(const ProgramFolder& folder, const QString& nick, const MemberProfile& profile)
{
    const QString path = memberProfilePathForWriting(folder, nick);
    // Checked before writing, because writeMemberProfile replaces an existing file whole.
    if (QFileInfo::exists(path))
        throw Failure(QStringLiteral("Аккаунт \"%1\" уже есть на этом компьютере. Ничего не создано: выберите "
                                     "другой ник или войдите под этим")
                          .arg(nick));
    writeMemberProfile(path, profile);
}

// Expects bare LF breaks, as the text box gives them: "a\nb" becomes "a\r\nb", while a CR LF
// already present would gain a second CR.
QString toFieldText(QString boxText)
{
    return boxText.replace(u'\n', QStringLiteral("\r\n"));
}

QString toBoxText(QString fieldText)
{
    // Pairs go first. If single CRs were replaced first, "\r\n" would turn into two line breaks; a
    // lone CR still becomes one.
    fieldText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return fieldText.replace(u'\r', u'\n');
}
