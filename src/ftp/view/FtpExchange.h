#pragma once

#include "ftp/FtpLimits.h"
#include "ftp/FtpSettings.h"
#include "ftp/ServerFileMemory.h"
#include "ftp/TransferRunner.h"
#include "ftp/TransferTable.h"
#include "ftp/TrustedCertificates.h"
#include "merge/view/ConflictAsker.h"
#include "merge/view/SharedTableMerger.h"

#include <QObject>
#include <QPointer>

#include <QHash>
#include <QList>

#include <array>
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
class QSpinBox;
class QToolButton;
class QWidget;

// The main window's controls the exchange reads and writes, handed over where the tabs are made.
struct FtpControls {
    QLineEdit* host;
    QLineEdit* login;
    QLineEdit* password;
    QCheckBox* passive;
    QSpinBox* connections;
    QComboBox* encryption; // its items in the order of FtpEncryption
    QAbstractButton* saveSettings;
    QAbstractButton* setUpServer;
    // Where the pages' own inputs are read: the collection's typed name, the selected order's row.
    std::function<QString()> collectionName;
    std::function<int()> selectedOrder;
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

    // Connects a transfer's button, on `window` (the main window or the catalogue editor), to it.
    void bindTransfer(Transfer transfer, QWidget* window, TransferControl control);
    // The button bound to a transfer, null while it is not bound (its part not made).
    QAbstractButton* boundButton(Transfer transfer) const;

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
    void startTransfer(Transfer transfer, QWidget* window, QLabel* label);
    bool refuseWhileRunning() const;
    FtpLogin login();
    void run(FtpSequence* sequence, std::function<void()> followUp, std::function<void()> afterCancel = {},
        QAbstractButton* cancelButton = nullptr);
    void onFinished(bool ok, const QString& message);
    void runFollowUp(const TransferPlan& plan);
    void rememberDataMode(bool passive);
    TransferRunner::Overwrite askOverwrite(QWidget* owner, const QString& name, bool several) const;
    int folderConnections() const;
    CertificateVerdict judgeCertificate(const ServerCertificate& certificate);

    AppContext& m_context;
    FtpClient* m_client;
    FtpSettings m_settings;
    quint16 m_port = 21;
    ServerFileMemory m_serverFiles;
    QtConflictAsker m_conflicts;
    SharedTableMerger m_merger;
    TrustedCertificates m_certificates;
    QPointer<FtpSequence> m_running;
    std::function<void()> m_followUp;
    std::function<void()> m_afterCancel;
    std::function<void()> m_afterFailure;
    QPointer<QAbstractButton> m_cancelButton;
    FtpControls m_controls;
    QHash<QLabel*, QToolButton*> m_cancelButtons;
    std::array<QPointer<QAbstractButton>, TransferCount> m_bound;
    int m_serverTakes = 0; // how many connections the server took when it refused more; 0: no limit seen
};
