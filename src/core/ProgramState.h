#pragma once

#include <QString>
#include <QtGlobal>

// Rights levels of the running copy.
namespace AccessLevels {
constexpr quint8 Moderator = 1;
constexpr quint8 Administrator = 2;
constexpr quint8 Member = 3;
}

// Who is signed in here and at which rights level; owned by the main window.
class ProgramState {
public:
    quint8 accessLevel = AccessLevels::Member;

    const QString& signedInNick() const { return m_signedInNick; }
    bool signedIn() const { return m_signedIn; }

    // The nick and the flag always change together.
    void signIn(const QString& nick)
    {
        m_signedInNick = nick;
        m_signedIn = true;
    }
    void signOut()
    {
        m_signedInNick.clear();
        m_signedIn = false;
    }

private:
    QString m_signedInNick;
    bool m_signedIn = false;
};
