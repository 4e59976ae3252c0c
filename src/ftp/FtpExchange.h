#pragma once

#include "ftp/FtpLimits.h"
#include "ftp/FtpSettings.h"
#include "ftp/ServerFileMemory.h"
#include "ftp/TransferRunner.h"

#include <QObject>
#include <QPointer>

class AppContext;
class FtpClient;
class QAbstractButton;
class QCheckBox;
class FtpSequence;
struct FtpLogin;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;
struct TransferOperation;
struct TransferPlan;

// The program's one FTP client, its settings, the server set-up and every transfer button.
// One exchange at a time: while it runs, AppContext::transferRunning is set and every other
// FTP button is refused with a message.
class FtpExchange : public QObject {
    Q_OBJECT
public:
    explicit FtpExchange(AppContext& context, QObject* parent = nullptr);
    ~FtpExchange() override;

    // Start-up: the FTP settings from "\FTP.txt", if it exists.
    void loadSettings();

    // Connects the transfer buttons found under `root` (by their names) to their operations.
    void bindButtons(QWidget* root);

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
    void bindSettings(QWidget* mainWindow);
    void addCancelButton(QWidget* root, const QString& labelName);
    void startTransfer(const TransferOperation& operation, QWidget* window);
    bool refuseWhileRunning() const;
    FtpLogin login() const;
    void run(FtpSequence* sequence, std::function<void()> followUp, std::function<void()> afterCancel = {},
             QAbstractButton* cancelButton = nullptr);
    void onFinished(bool ok, const QString& message);
    void runFollowUp(const TransferPlan& plan);
    void rememberPassive();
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
    QLineEdit* m_host = nullptr;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_passive = nullptr;
    QSpinBox* m_connections = nullptr;
    int m_serverTakes = 0; // how many connections the server took when it refused more; 0: no limit seen
};
