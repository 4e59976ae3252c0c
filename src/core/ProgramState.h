#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringListModel>
#include <QtGlobal>

#include <array>
#include <optional>

// Rights levels of the running copy.
namespace AccessLevels {
constexpr quint8 Moderator = 1;
constexpr quint8 Administrator = 2;
constexpr quint8 Member = 3;
}

// What a rights level does to one control.
enum class LevelSwitch { On, Off, Kept };

struct LevelRule {
    LevelSwitch moderator;
    LevelSwitch administrator;
    LevelSwitch member;

    // What `level` does; any other value than the three keeps everything.
    LevelSwitch at(quint8 level) const;
};

// The lists every page shows, as the program folder's listings give them.
struct ListedNames {
    QStringList memberNicks;
    QStringList collectionNames;
    QStringList orderNames;
};

// What every page and window shows from outside itself: who is signed in and at which
// level, the day of the first showing, and the lists of members, collections and orders.
// A part made late reads it as it is and follows its signals from then on.
class ProgramState : public QObject {
    Q_OBJECT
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

    // Switches every following control for `level`.
    void applyLevel(quint8 level);
    // Where the levels applied so far left a control under `rule`: the switch of the latest
    // applied level that does not keep it; none while every one kept it.
    std::optional<bool> switchedOn(const LevelRule& rule) const;

    // The day the main window was first shown: where the date pickers start.
    std::optional<QDate> firstDay() const { return m_firstDay; }
    void setFirstDay(QDate day);

    // A refresh of the lists: `names` when they are to be filled again, none when they stay as
    // they are.
    void refreshLists(std::optional<ListedNames> names);

    QStringListModel memberNicks;
    QStringListModel collectionNames;
    QStringListModel orderNames;

    // The resource catalogue as last read from its files, for every part that lists it. Each
    // model is filled again only when its list changed, so reading an unchanged catalogue again
    // costs its views nothing.
    void setCatalogue(const QStringList& names, const QStringList& values);
    QStringListModel catalogueNames;
    QStringListModel catalogueValues;

signals:
    void levelApplied(quint8 level);
    void firstDayChanged(QDate day);
    // Around every refresh, filled again or not: what is typed is kept over it.
    void listsRefreshing();
    void listsRefreshed();

private:
    QString m_signedInNick;
    bool m_signedIn = false;
    // When each level was last applied, by a count of the levels applied; 0: never.
    std::array<quint64, 3> m_appliedAt{};
    quint64 m_applied = 0;
    std::optional<QDate> m_firstDay;
};
