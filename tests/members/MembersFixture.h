/*
 * Sets up a test folder, writes member profiles into it, starts the program on them and then works
 * its members tab through named controls. A test calls addMember() for its profiles, then start(),
 * and after that the helpers that press, type or select, since those look up live windows. Results
 * are read from two sides: stored() and storedBytes() reread the file on disk, while control(),
 * members() and caption() read the running windows. The press and sign-in helpers leave the
 * outcome unchecked, so the test has to assert it.
 */
#pragma once

#include "support/view/TestProgram.h"

#include "members/MemberProfile.h"
#include "members/view/MembersTab.h"
#include "members/view/CreateAccountWindow.h"
#include "staff/StaffAccounts.h"
#include "ui/ModelListBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

// The program on a folder of member profiles, driven through the members tab by control names.
struct MembersFixture {
    TestProgram program;

    MembersFixture() { program.makeFolders(); }

    // A profile file as another copy of the program would have written it.
    void addMember(const QString& nick, qint64 password, const std::function<void(MemberProfile&)>& fill = {},
        const QString& fileNick = QString()) const
    {
        MemberProfile profile;
        profile.setNick(nick);
        profile.setPasswordNumber(password);
        // Runs after the nick and password are set, so fill can override both.
        if (fill)
            fill(profile);
        // A null fileNick names the file after the nick; another value can make the file name and
        // the nick inside disagree.
        program.writeFile(QStringLiteral("\\soklan\\") + (fileNick.isNull() ? nick : fileNick) + ".txt", profile.bytes());
    }

    void start()
    {
        program.start();
        program.show();
    }

    MembersTab* tab() const { return program.form1()->membersPage; }
    CreateAccountWindow* createWindow() const { return program.windows->form2.get(); }
    template <typename T = QLineEdit>
    T* control(const QString& name) const
    {
        T* found = tab()->findChild<T*>(name);
        // qFatal ends the whole test run, so a misspelt name or a wrong T stops here and not at a
        // null pointer later.
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    void press(const QString& button) const { program.clickIn(tab(), button); }

    static void type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        // Key by key, as a user types; any letter, not only those on a Latin keyboard.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    void signIn(const QString& nick, const QString& password, bool remember = false) const
    {
        type(control("Edit1"), nick);
        type(control("Edit2"), password);
        control<QCheckBox>("CheckBox1")->setChecked(remember);
        press("Button1");
    }

    void select(const QString& nick) const
    {
        auto* list = control<ModelListBox>("ListBox1");
        const qsizetype row = list->texts().indexOf(nick);
        if (row < 0)
            qFatal("no member %s in the list", qPrintable(nick));
        list->setCurrentRow(int(row));
    }

    QStringList members() const { return control<ModelListBox>("ListBox1")->texts(); }

    MemberProfile stored(const QString& nick) const
    {
        return MemberProfile::fromBytes(program.readFile(QStringLiteral("\\soklan\\") + nick + ".txt"));
    }
    QByteArray storedBytes(const QString& nick) const
    {
        return program.readFile(QStringLiteral("\\soklan\\") + nick + ".txt");
    }

    // The staff sign-in of the settings tab, with accounts set as tevrin-staff sets them.
    void becomeModerator() const
    {
        StaffAccounts accounts;
        accounts.set(StaffRole::Moderator, QStringLiteral("Хранитель"), QStringLiteral("ключ"));
        // The accounts have to be on disk before Button39 is pressed. The edits below are looked
        // up from form1 because control() searches the members tab alone.
        accounts.save(StaffAccounts::fileIn(program.folder.path()));
        program.form1()->findChild<QLineEdit*>("Edit20")->setText(QStringLiteral("Хранитель"));
        program.form1()->findChild<QLineEdit*>("Edit21")->setText(QStringLiteral("ключ"));
        program.click(QStringLiteral("Button39"));
        program.waitForStaffSignIn();
    }

    // Not the opposite of profileFieldsReadOnly(): with mixed fields both return false, so a
    // half-switched form fails either check. Edit4 is left out, as it is writable at start while
    // these fields are read-only.
    bool profileFieldsEditable() const
    {
        bool editable = !control<QPlainTextEdit>("Memo1")->isReadOnly() && !control("Edit5")->isReadOnly();
        for (int i = 6; i <= 18; ++i)
            editable = editable && !control(QStringLiteral("Edit%1").arg(i))->isReadOnly();
        return editable;
    }
    bool profileFieldsReadOnly() const
    {
        bool readOnly = control<QPlainTextEdit>("Memo1")->isReadOnly() && control("Edit5")->isReadOnly();
        for (int i = 6; i <= 18; ++i)
            readOnly = readOnly && control(QStringLiteral("Edit%1").arg(i))->isReadOnly();
        return readOnly;
    }

    QString caption() const { return program.form1()->windowTitle(); }
};
