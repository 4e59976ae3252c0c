#pragma once

#include "ftp/FtpLimits.h"
#include "ftp/FtpSettings.h"
#include "ftp/ServerFileMemory.h"
#include "ftp/TransferRunner.h"

#include <QObject>
#include <QPointer>

#include <QHash>
#include <QList>

#include <functional>

class AppContext;
class FtpClient;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class FtpSequence;
struct FtpLogin;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QToolButton;
class QWidget;
struct TransferOperation;
struct TransferPlan;

// The main window's controls the exchange reads and writes, handed over where the tabs are made.
struct FtpControls {
    QLineEdit* host;
    QLineEdit* login;
    QLineEdit* password;
    QCheckBox* passive;
    QSpinBox* connections;
    QAbstractButton* saveSettings;
    QAbstractButton* setUpServer;
    QComboBox* collections;                     // the tax tab's: some transfers take their names from it
    std::function<const QListWidget*()> orders; // the order desk's, likewise; null until its page is made
};

// One transfer button with the status label its operation reports to.
struct TransferControl {
    QAbstractButton* button;
    QLabel* statusLabel;
};

// The program's one FTP client, its settings, the server set-up and every transfer button.
// One exchange at a time: while it runs, AppContext::transferRunning is set and every other
// FTP button is refused with a message.
class FtpExchange : public QObject {
    Q_OBJECT
public:
    FtpExchange(AppContext& context, FtpControls controls, QObject* parent = nullptr);
    ~FtpExchange() override;

    // Start-up: the FTP settings from "\FTP.txt", if it exists.
    void loadSettings();

    // Connects the transfer buttons of `window` (the main window or the catalogue editor) to
    // their operations, which are known by the buttons' names. A page made later binds its own.
    void bindTransfers(QWidget* window, const QList<TransferControl>& controls);

    // The client's copies of the settings (they change only at load and save).
    const FtpSettings& settings() const { return m_settings; }

    // Only tests reach a server elsewhere than on port 21.
    void setPort(quint16 port) { m_port = port; }
    void setLimits(const FtpLimits& limits);

    bool isRunning() const;
    // Stops a folder operation under way; what was transferred stays.
    void cancel();

    void Button57Click();
    void Button58Click();

signals:
    void statusShown(const QString& labelName, const QString& text);
    void finished(bool ok, const QString& message);

private:
    QToolButton* cancelButtonOn(QLabel* label);
    void startTransfer(const TransferOperation& operation, QWidget* window, QLabel* label);
    bool refuseWhileRunning() const;
    FtpLogin login() const;
    void run(FtpSequence* sequence, std::function<void()> followUp, std::function<void()> afterCancel = {},
        QAbstractButton* cancelButton = nullptr);
    void onFinished(bool ok, const QString& message);
    void runFollowUp(const TransferPlan& plan);
    void rememberDataMode(bool passive);
    TransferRunner::Overwrite askOverwrite(QWidget* owner, const QString& name, bool several) const;
    int folderConnections() const;

    AppContext& m_context;
    FtpClient* m_client;
    FtpSettings m_settings;
    quint16 m_port = 21;
    ServerFileMemory m_serverFiles;
    QPointer<FtpSequence> m_running;
    std::function<void()> m_followUp;
    std::function<void()> m_afterCancel;
    QPointer<QAbstractButton> m_cancelButton;
    FtpControls m_controls;
    QHash<QLabel*, QToolButton*> m_cancelButtons;
    int m_serverTakes = 0; // how many connections the server took when it refused more; 0: no limit seen
};
