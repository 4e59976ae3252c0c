// A child process for the save tests: the whole program on a given folder, doing one save.
//   save_helper prepare FOLDER KIND   the files as they are before the save
//   save_helper save FOLDER KIND      starts the program, makes the change and saves it
//   save_helper start FOLDER          only starts the program
// Prints each box shown after the start as "<icon>|<text>" (E error, I information, N none).
// Under the fault shim, file calls count only from the save on.
#include "core/CredentialStore.h"
#include "core/Regional.h"
#include "ftp/view/FtpExchange.h"
#include "ledgers/MeritTable.h"
#include "members/MemberProfile.h"
#include "orders/OrderFile.h"
#include "shell/ProgramWindows.h"
#include "shell/MainWindow.h"
#include "support/PyFtpServer.h"
#include "support/view/RecordingDialogs.h"
#include "support/view/TestProgram.h"
#include "support/TestFiles.h"
#include "ui/ModelListBox.h"
#include "ui/StringGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <memory>

namespace {

// A fixed day rather than the clock: prepare and save are separate processes, and the order file
// has the day in its name, so both must arrive at the same name.
const QDate Today(2026, 12, 22);

// The symbol exists only when the fault shim is loaded into this process. Otherwise the lookup
// gives null and the save runs without faults.
void armFaults()
{
    if (auto arm = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "tevrin_fault_arm")))
        arm();
}

QByteArray profileOf(const QString& nick, qint64 password, const QString& about)
{
    MemberProfile profile;
    profile.setNick(nick);
    profile.setPasswordNumber(password);
    profile.setText(MemberProfile::About, about);
    return profile.bytes();
}

// Two lines, as many as catalogueValues() has; the catalogue kind edits the first line of both.
QByteArray catalogueNames()
{
    return QByteArrayLiteral("\xCC\xE8\xF4\xF0\xE8\xEB\r\nAdamant\r\n");
} // "Мифрил"
QByteArray catalogueValues()
{
    return QByteArrayLiteral("50\r\n70\r\n");
}

// The program as one save needs it, with the means to work its controls by object name. Errors in
// the setup end in qFatal, which aborts, so that they cannot pass for the outcome of a save.
struct Program {
    explicit Program(const QString& folder)
    {
        // Stored before the windows are built, under a key that depends on the folder.
        credentials.secrets.insert(credentialKey(folder, QStringLiteral("ftp-password")), PyFtpServer::Password);
        windows = std::make_unique<ProgramWindows>(folder, dialogs, credentials);
        // Before any fault is armed: only the save itself meets them.
        makeEveryPart(*windows);
        // Most kinds never sign in, so the access level is set directly, first in the shared state
        // and then in the window.
        form1()->context().state.accessLevel = AccessLevels::Moderator;
        form1()->ApplyAccessLevel(AccessLevels::Moderator);
    }
    MainWindow* form1() const { return windows->form1.get(); }
    // Looks below the given widget, or below the main window if there is none. Names repeat
    // between windows: Button1 signs in on the main window but is also pressed in the catalogue
    // editor, so the editor has to be passed for its own controls.
    template <typename T>
    T* find(const char* name, QWidget* in = nullptr) const
    {
        T* found = (in ? in : static_cast<QWidget*>(form1()))->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void click(const char* name, QWidget* in = nullptr) const { find<QAbstractButton>(name, in)->click(); }
    QWidget* catalogueEditor() const { return find<QWidget>("TForm4"); }
    // The password 7 matches the number that the kinds give to profileOf().
    void signIn(const QString& nick, bool remember) const
    {
        find<QLineEdit>("Edit1")->setText(nick);
        find<QLineEdit>("Edit2")->setText(QStringLiteral("7"));
        find<QCheckBox>("CheckBox1")->setChecked(remember);
        click("Button1");
    }
    void selectMember(const QString& nick) const
    {
        auto* list = find<ModelListBox>("ListBox1");
        const qsizetype row = list->texts().indexOf(nick);
        if (row < 0)
            qFatal("no member in the list");
        list->setCurrentRow(int(row));
    }
    // A download button against a server holding `files`; waits for its end.
    void download(const std::map<QString, QByteArray>& files, const char* button, QWidget* in = nullptr)
    {
        // Held as a member so that the server lives on after this function returns.
        server = std::make_unique<PyFtpServer>();
        if (!server->isRunning())
            qFatal("FTP server did not start: %s", qPrintable(server->startError()));
        server->makeLayout();
        for (const auto& [remote, bytes] : files)
            server->writeFile(remote, bytes);
        form1()->ftp->setPort(server->port());
        // Set up before the click, so a signal sent during the click is recorded too. That is why
        // the test below looks at the list first: wait() alone would wait for a further signal.
        QSignalSpy finished(form1()->ftp, &FtpExchange::finished);
        // Armed after the server has its files, so the counting starts with what the click causes.
        armFaults();
        click(button, in);
        if (finished.isEmpty() && !finished.wait(30000))
            qFatal("the download did not end");
    }

    // The dialogs and credentials are handed to the windows, so they are declared first and
    // destroyed after them.
    RecordingDialogs dialogs;
    MemoryCredentialStore credentials;
    std::unique_ptr<ProgramWindows> windows;
    std::unique_ptr<PyFtpServer> server;
};

struct Kind {
    std::map<QString, QByteArray> files; // before the save
    // Makes the change, calls armFaults() itself and then triggers the save. Only the function
    // knows where its preparation ends, so a new kind has to arm at that point too.
    std::function<void(Program&)> save;
};

// The keys are the KIND arguments. Both prepare and save build this map, one using the files and
// the other the function, so the two halves of an entry must fit together: a control can only
// change what the files supply.
std::map<QString, Kind> kinds()
{
    const QByteArray ftpSettings = "127.0.0.1\r\n" + PyFtpServer::User.toUtf8() + "\r\n\r\n";
    // The name is made from the day and the nick. The order kind enters the same nick, so its save
    // meets a file that already exists.
    const QString order = QStringLiteral("zakazi/") + OrderFile::fileName(Today, QStringLiteral("Arven"));
    std::map<QString, Kind> all;
    all["merit"] = {{{"database/tableKP.txt", formatMeritTable({{QStringLiteral("Arven"), 10, QStringLiteral("x")},
                                                  {QStringLiteral("Born"), 5.5, QString()}})}},
        [](Program& p) {
            p.click("Button10");
            p.form1()->findChild<StringGrid*>(QStringLiteral("StringGrid1"))->setCell(1, 1, QStringLiteral("99"));
            armFaults();
            p.click("Button12");
        }};
    all["catalogue"] = {{{"database/resi.txt", catalogueNames()}, {"database/kp.txt", catalogueValues()}}, [](Program& p) {
                            QWidget* editor = p.catalogueEditor();
                            p.click("Button1", editor);
                            // The first element names the pair type, which the bare braces of the
                            // second rely on. Both lists are changed, so the names and the values
                            // each have something new to save.
                            for (const auto& [list, text] : {std::pair{"ListBox1", "Mithril"}, {"ListBox2", "1"}}) {
                                QAbstractItemModel* items = p.find<ModelListBox>(list, editor)->model();
                                items->setData(items->index(0, 0), QString::fromUtf8(text));
                            }
                            armFaults();
                            p.click("Button2", editor);
                        }};
    all["crafts"] = {{{"database/zakaz.txt", "01.12.2026\r\nArven\r\nsword\r\n5\r\n"}},
        [](Program& p) {
            p.click("Button29");
            p.form1()->findChild<StringGrid*>(QStringLiteral("StringGrid3"))->setCell(3, 1, QStringLiteral("6"));
            armFaults();
            p.click("Button30");
        }};
    all["loans"] = {{{"database/zaym.txt", "01.12.2026\r\nArven\r\n3\r\nore\r\nsoon\r\n"}},
        [](Program& p) {
            p.click("Button35");
            p.form1()->findChild<StringGrid*>(QStringLiteral("StringGrid4"))->setCell(2, 1, QStringLiteral("4"));
            armFaults();
            p.click("Button36");
        }};
    all["news"] = {{{"database/news.txt", "old news"}}, [](Program& p) {
                       p.find<QPlainTextEdit>("Memo4")->setPlainText(QStringLiteral("new news\nsecond line"));
                       armFaults();
                       p.click("Button48");
                   }};
    all["tax"] = {{{"nalogi/week.txt", "old collection"}}, [](Program& p) {
                      // Names the collection that prepare has already written, so the save has to
                      // deal with an existing file.
                      p.find<QComboBox>("ComboBox1")->setEditText(QStringLiteral("week"));
                      armFaults();
                      p.click("Button17");
                  }};
    all["order"] = {{{order, "Arven\r\nore\r\n1\r\nold\r\n"}}, [](Program& p) {
                        p.find<QLineEdit>("Edit28")->setText(QStringLiteral("Arven"));
                        p.find<QComboBox>("ComboBox4")->setEditText(QStringLiteral("ore"));
                        p.find<QLineEdit>("Edit29")->setText(QStringLiteral("2"));
                        p.find<QLineEdit>("Edit30")->setText(QStringLiteral("new"));
                        armFaults();
                        p.click("Button52");
                    }};
    all["profile"] = {{{"soklan/Arven.txt", profileOf(QStringLiteral("Arven"), 7, QStringLiteral("old"))}},
        [](Program& p) {
            p.signIn(QStringLiteral("Arven"), false);
            p.selectMember(QStringLiteral("Arven"));
            p.find<QPlainTextEdit>("Memo1")->setPlainText(QStringLiteral("new about"));
            // Signing in and selecting may have shown boxes; dropping them leaves only those of
            // the save to print.
            p.dialogs.clear();
            armFaults();
            p.click("Button11");
        }};
    all["nick"] = {
        {{"soklan/Arven.txt", profileOf(QStringLiteral("Arven"), 7, QStringLiteral("old"))}, {"log", "Arven\r\n\r\n"}},
        [](Program& p) {
            p.signIn(QStringLiteral("Arven"), true);
            p.selectMember(QStringLiteral("Arven"));
            // The answer has to be queued before the click that asks for the new nick. The profile
            // is still stored under Arven while the save already works with Born.
            p.dialogs.inputAnswers.enqueue(QStringLiteral("Born"));
            p.click("Button4");
            p.dialogs.clear();
            armFaults();
            p.click("Button11");
        }};
    all["log"] = {
        {{"soklan/Arven.txt", profileOf(QStringLiteral("Arven"), 7, QStringLiteral("old"))}, {"log", "Born\r\n\r\n"}},
        [](Program& p) {
            // Armed before signing in, unlike the other kinds that sign in, because here the
            // sign-in itself is the save: the log holds Born and Arven is to be remembered.
            armFaults();
            p.signIn(QStringLiteral("Arven"), true);
        }};
    // Lists no files of its own; the settings it starts from are added by the loop at the end.
    all["ftp"] = {{}, [](Program& p) {
                      p.find<QLineEdit>("Edit31")->setText(QStringLiteral("ftp.example.org"));
                      p.find<QLineEdit>("Edit32")->setText(QStringLiteral("clan"));
                      p.find<QLineEdit>("Edit33")->setText(QStringLiteral("secret"));
                      armFaults();
                      p.click("Button57");
                  }};
    all["download"] = {{{"database/tableKP.txt", formatMeritTable({{QStringLiteral("Arven"), 1, QString()}})}},
        [](Program& p) {
            // The server's table differs from the local one in Arven's value and has one more
            // member, so old and new content can be told apart afterwards.
            p.download({{"/tevrin/database/tableKP.txt", formatMeritTable({{QStringLiteral("Arven"), 2, QString()},
                                                             {QStringLiteral("Born"), 3, QString()}})}},
                "Button7");
        }};
    all["catalogue-download"] = {{{"database/resi.txt", catalogueNames()}, {"database/kp.txt", catalogueValues()}},
        [](Program& p) {
            // One click fetches two files, so a fault can strike between them and the test can see
            // whether names and values still belong together.
            p.download(
                {{"/tevrin/database/resi.txt", "Mithril\r\nAdamant\r\n"}, {"/tevrin/database/kp.txt", "1\r\n2\r\n"}},
                "Button3", p.catalogueEditor());
        }};
    // Every kind gets the connection settings. try_emplace would keep an FTP.txt that a kind
    // brings itself.
    for (auto& [name, kind] : all)
        kind.files.try_emplace("FTP.txt", ftpSettings);
    return all;
}

void printBoxes(const RecordingDialogs& dialogs)
{
    for (const RecordingDialogs::Box& box : dialogs.boxes) {
        if (box.kind != RecordingDialogs::Kind::Message)
            continue;
        const char icon = box.icon == BoxIcon::Error ? 'E' : box.icon == BoxIcon::Information ? 'I' : 'N';
        std::printf("%c|%s\n", icon, box.text.toUtf8().constData());
    }
    // Written out at once, while the program still exists: if the process is killed during its
    // teardown, buffered lines would be lost.
    std::fflush(stdout);
}

} // namespace

// Returns 2 for missing arguments or an unknown kind and 3 if a prepared file cannot be written. A
// save that fails still returns 0; its outcome has to be read from the printed boxes and the
// files.
int main(int argc, char* argv[])
{
    // The FTP server this may start is no part of the test's faults.
    qunsetenv("LD_PRELOAD");
    QApplication application(argc, argv);
    // Put in force before any file content is formatted or any window built, so that numbers and
    // dates do not depend on the machine.
    FixedRegional regional(u',', QStringLiteral("dd.MM.yyyy"), Today);
    ScopedRegional regionalScope(regional);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3)
        return 2;
    const QString mode = arguments[1];
    const QString folder = arguments[2];
    // Handled before the kind is looked up, as this mode has none. The boxes are not cleared here,
    // because those of the start are the result.
    if (mode == u"start") {
        Program program(folder);
        printBoxes(program.dialogs);
        return 0;
    }
    const auto all = kinds();
    // value(3) gives a default string instead of failing when the argument is missing, and no kind
    // has that as its key.
    const auto kind = all.find(arguments.value(3));
    if (kind == all.end())
        return 2;
    if (mode == u"prepare") {
        // All four folders are made for each kind, so a save does not depend on which of them its
        // own files need.
        for (const char* sub : {"soklan", "database", "nalogi", "zakazi"})
            QDir(folder).mkpath(QString::fromLatin1(sub));
        for (const auto& [relative, bytes] : kind->second.files)
            if (!writeAll(folder + u'/' + relative, bytes))
                return 3;
        return 0;
    }
    Program program(folder);
    // Drops the boxes of the start, so that only those that come with the change and the save are
    // printed.
    program.dialogs.clear();
    kind->second.save(program);
    printBoxes(program.dialogs);
    return 0;
}
