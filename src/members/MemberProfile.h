#pragma once

#include "core/ProgramFolder.h"

#include <QByteArray>
#include <QString>

// One member's profile record, 3168 bytes, exactly as every copy of the program reads it.
// Bytes that no accessor touches (reserved fields, gaps, bytes after a text's length)
// travel through a load and a save unchanged.
class MemberProfile {
public:
    static constexpr int Size = 3168;
    static constexpr int NickOffset = 0;
    static constexpr int NickCapacity = 100;
    static constexpr int EquipmentOffset = 101;
    static constexpr int EquipmentSlots = 20;
    static constexpr int ShownEquipmentSlots = 13;
    static constexpr int EquipmentCapacity = 100;
    static constexpr int PasswordOffset = 2128;
    static constexpr int ReservedOffset = 2136;
    static constexpr int ReservedWords = 5;
    static constexpr int TextsOffset = 2156;
    static constexpr int TextCount = 5;
    static constexpr int TextCapacity = 200;

    enum Text { About = 0, Profession = 1, Rank = 2 };

    MemberProfile();                                         // every byte zero
    static MemberProfile fromBytes(const QByteArray& bytes); // the first 3168 bytes

    const QByteArray& bytes() const { return m_bytes; }

    QString nick() const;
    void setNick(const QString& nick);
    QString equipment(int slot) const;
    void setEquipment(int slot, const QString& text);
    qint64 passwordNumber() const;
    void setPasswordNumber(qint64 number);
    quint32 reserved(int word) const;
    // Texts keep their line breaks as CR LF.
    QString text(int index) const;
    void setText(int index, const QString& text);

    // Every equipment slot and text emptied (length 0) and the reserved words zeroed;
    // the nick and the password stay.
    void clearContents();

private:
    QByteArray m_bytes;
};

// "\soklan\" + nick + ".txt"; a nick that would not stay a plain file name there fails
// with the open or the create error of that path.
QString memberProfilePathForReading(const ProgramFolder& folder, const QString& nick);
QString memberProfilePathForWriting(const ProgramFolder& folder, const QString& nick);

// The first 3168 bytes of the file; "Stream read error" for a shorter one.
MemberProfile readMemberProfile(const QString& path);
// Exactly 3168 bytes, replacing the file whole.
void writeMemberProfile(const QString& path, const MemberProfile& profile);
